/*
 * Works the settings dialog through its own widgets and compares the database rows, the live
 * TB::settings, the INI file and the key files before and after a click on Save. A test first
 * calls useDatabase and ends if that fails, then writes the rows it needs and takes its snapshots,
 * and opens the dialog after that, since the dialog reads the database as it opens. A
 * MessageRecorder stands in for the user: it collects the messages and gives the prepared answers.
 * Tests that start from the main window use SettingsDialogDriver, because the menu action does not
 * return until the modal dialog is closed. TB::settings, the acting user and the seams are shared
 * by the tests, so a test sets what it depends on.
 */
#include "TestPaths.h"
#include "TestRegistry.h"

#include "DocumentFixture.h"
#include "KM/SimpleCrypt.h"
#include "NumberTyping.h"
#include "SettingsFixture.h"
#include "SharedDatabases.h"
#include "TB/app/MainWindows.h"
#include "TB/app/SettingsDlg.h"
#include "TB/foundation/ChoiceLists.h"
#include "TB/foundation/DBConnection.h"
#include "TB/foundation/Settings.h"
#include "TB/foundation/SystemProperty.h"
#include "TB/foundation/Version.h"
#include "TB/reporting/ReportingSettings.h"
#include "TB/secrets/CipherKeys.h"
#include "TB/secrets/DatabaseKey.h"
#include "TB/shell/gui/UserListDlg.h"

#include <QDir>
#include <QDoubleSpinBox>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QScopeGuard>
#include <QSettings>
#include <QSpinBox>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>
#include <functional>
#include <memory>

using namespace SettingsFixture;
using TB::SettingsDlg;

namespace {

// There is no parent widget, so the returned pointer is the dialog's sole owner and its end closes
// the dialog. Rows written to the database before this call show up in the form without a separate
// load of TB::settings.
std::unique_ptr<SettingsDlg> openDialog() { return std::make_unique<SettingsDlg>(&ini(), nullptr); }

// Looks through the descendants at any depth for a widget with this type and object name. A name
// that is not found is logged, so that the test's output says which one is missing from the form,
// and null is returned.
template <typename T>
T* child(QObject* parent, const QString& name)
{
    T* found = parent->findChild<T*>(name);
    if (!found)
        qWarning() << "no widget" << name;
    return found;
}

// Types into a line edit, or picks the combo box entry whose data is the value.
void enter(SettingsDlg& dialog, const QString& widget, const QString& value)
{
    // The combo box is tried first, since the same call serves both kinds of widget. The entry is
    // found by its data, not its text: "HU" picks the country by code. Data that no entry has
    // gives index -1, which leaves the box without a choice.
    if (auto* combo = dialog.findChild<QComboBox*>(widget)) {
        combo->setCurrentIndex(combo->findData(value));
        return;
    }
    // Text set from code emits textChanged but not textEdited, and it is set even where a
    // validator would stop the same keys, so a wrong value reaches the check made at the save.
    child<QLineEdit>(&dialog, widget)->setText(value);
}

// The key files of the databases in this workstation's key folder.
QStringList keyFiles()
{
    // The folder is taken from the path of the cipher key file. The names come sorted, so two
    // lists can be compared directly; a test that adds an expected name has to sort its own list
    // again.
    return QDir(QFileInfo(TB::cipherKeyFile()).path()).entryList({QStringLiteral("databasekey-*.key")}, QDir::Files, QDir::Name);
}

// The refusals of a save: warnings, as their title says; nothing goes wrong when input is refused.
QStringList refusals(const MessageRecorder& messages)
{
    // Questions and information are left out, so an empty list means that the save was not
    // refused. A critical message is kept with a prefix: it counts like a refusal, and it cannot
    // equal the sentence a test expects, so an unexpected failure shows up with its text.
    QStringList texts;
    for (const auto& m : messages.messages) {
        if (m.kind == TB::MessageKind::Warning)
            texts << m.text;
        if (m.kind == TB::MessageKind::Critical)
            texts << QStringLiteral("critical: ") + m.text;
    }
    return texts;
}

// Plays the user of the settings dialog that the main window runs modally.
class SettingsDialogDriver
{
public:
    // The action that opens the dialog blocks in the dialog's own event loop, so the test cannot
    // go on with the next statement. A timer still fires inside that loop: every 20 ms it looks
    // for the dialog and, once it is there, plays the user in it. The driver must therefore exist
    // before the action is triggered.
    explicit SettingsDialogDriver(std::function<void(SettingsDlg*)> act) : act(std::move(act))
    {
        timer.setInterval(20);
        QObject::connect(&timer, &QTimer::timeout, [this]() {
            // While no modal window is open this is null, and while a modal window of another type
            // is in front the cast gives null; both ticks are passed over.
            auto* dialog = qobject_cast<SettingsDlg*>(QApplication::activeModalWidget());
            if (!dialog || dialog == last)
                return;
            // Remembered before the steps run, not after: a step that opens an event loop lets the
            // timer fire again, and the dialog would otherwise be handled a second time from
            // within itself.
            last = dialog;
            ++shown;
            // Plain "act" would name the constructor's parameter here, whose content has been
            // moved away; "this" picks the member that took it over.
            this->act(dialog);
            // Ends the modal loop, so that the triggered action returns to the test. If edits are
            // left unsaved, closing asks a question, and the test needs an answer ready for it.
            dialog->form().pushButtonClose->click();
        });
        timer.start();
    }
    // Counts the dialogs handled. The tests compare it with 1, since a dialog that never appeared
    // would otherwise leave the checks inside the steps unrun without any failure.
    int shown = 0;

private:
    std::function<void(SettingsDlg*)> act;
    // A guarded pointer turns null when the dialog is deleted, so a later dialog that happens to
    // get the same address is still seen as a new one.
    QPointer<SettingsDlg> last;
    QTimer timer;
};

} // namespace

// The slots come mostly in pairs: the one ending in _data declares the columns and fills the rows,
// and its partner runs once for each row and fetches the columns by name. A column's name and type
// must match in both. In the tests themselves an early return after useDatabase ends that row
// alone.
class SettingsDialogTest : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls this after each row, also after one that failed half-way. The logo test puts a
    // function in this seam that refers to its own local variables, so it must not stay there once
    // that test has returned.
    void cleanup() { TB::resetSeam(&TB::Seams::openFile); }

    // The checks of a save, in their order; a failed one leaves the database, the live settings
    // and the INI file as they were, a passed one saves the field and the workstation key.
    void checks_data()
    {
        // An empty country leaves the one the form opened with. An empty refusal means that the
        // save goes through; an empty information means that it does so without a remark about a
        // currency account.
        QTest::addColumn<QString>("country");
        QTest::addColumn<QString>("widget");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("refusal");
        QTest::addColumn<QString>("information");
        const QString taxNumber = QStringLiteral("The format of Hungarian tax-number is invalid or it is empty!");
        const QString bank = QStringLiteral("Format of the bank account is invalid or empty!");
        const QString areaFormat = QStringLiteral("Invalid area code format!");
        QTest::newRow("HU tax number with dashes") << "HU"
                                                   << "edTaxNumber"
                                                   << "12345678-1-12"
                                                   << ""
                                                   << "";
        // The same digits as in the row before, but the dashes belong to the format: 12345678-1-12
        // is taken and 12345678112 is not.
        QTest::newRow("HU tax number without dashes") << "HU"
                                                      << "edTaxNumber"
                                                      << "12345678112" << taxNumber << "";
        QTest::newRow("HU tax number empty") << "HU"
                                             << "edTaxNumber"
                                             << "" << taxNumber << "";
        // The text that is refused for Hungary is saved here, because the format is asked for by
        // the chosen country. This is why the country is entered before the field.
        QTest::newRow("DE tax number any") << "DE"
                                           << "edTaxNumber"
                                           << "12345678112"
                                           << ""
                                           << "";
        QTest::newRow("bank account empty") << ""
                                            << "edBankAccount"
                                            << "" << bank << "";
        QTest::newRow("bank account two groups") << ""
                                                 << "edBankAccount"
                                                 << "12345678-12345678"
                                                 << ""
                                                 << "";
        QTest::newRow("bank account three groups") << ""
                                                   << "edBankAccount"
                                                   << "12345678-12345678-12345678"
                                                   << ""
                                                   << "";
        // Letters are not refused as such: the account is accepted in the international form too,
        // with a country code and no dashes, while "ABC" in the next row matches neither form.
        QTest::newRow("bank account IBAN") << ""
                                           << "edBankAccount"
                                           << "HU42117730161111101800000000"
                                           << ""
                                           << "";
        QTest::newRow("bank account letters") << ""
                                              << "edBankAccount"
                                              << "ABC" << bank << "";
        // Unlike the main bank account, a currency account of a wrong format does not stop the
        // save: the user is told, and "ABC" is stored all the same.
        QTest::newRow("currency account informs") << ""
                                                  << "edCurrencyAccount2"
                                                  << "ABC"
                                                  << ""
                                                  << "Format of the bank account (currency 2) is invalid or empty!";
        QTest::newRow("postal code empty") << ""
                                           << "edAreaCode"
                                           << ""
                                           << "Area code can not be empty!"
                                           << "";
        QTest::newRow("postal code four digits") << ""
                                                 << "edAreaCode"
                                                 << "6720"
                                                 << ""
                                                 << "";
        // Two characters are too few, and the eleven of the next row too many, while the four of
        // 6720 are taken. Lower-case letters fail by themselves: "ab12" has an accepted length.
        QTest::newRow("postal code too short") << ""
                                               << "edAreaCode"
                                               << "12" << areaFormat << "";
        QTest::newRow("postal code too long") << ""
                                              << "edAreaCode"
                                              << "12345678901" << areaFormat << "";
        QTest::newRow("postal code lower case") << ""
                                                << "edAreaCode"
                                                << "ab12" << areaFormat << "";
        // An address that is absolute but starts with http is refused; the next row differs from
        // it by the scheme alone and is saved.
        QTest::newRow("endpoint not HTTPS") << ""
                                            << "edNAVOnlineTestUrl"
                                            << "http://api-test.example/"
                                            << "The address of the tax authority's service must be an absolute HTTPS address!"
                                            << "";
        QTest::newRow("endpoint HTTPS") << ""
                                        << "edNAVOnlineTestUrl"
                                        << "https://api-test.example/"
                                        << ""
                                        << "";
        QTest::newRow("auto-save folder missing") << ""
                                                  << "ed_PdfDocumentDir"
                                                  << "/nonexistent/folder"
                                                  << "The folder /nonexistent/folder does not exist!"
                                                  << "";
    }
    void checks()
    {
        QFETCH(QString, country);
        QFETCH(QString, widget);
        QFETCH(QString, value);
        QFETCH(QString, refusal);
        QFETCH(QString, information);
        if (!useDatabase())
            return;
        // The four places a save could write to are recorded before the dialog exists, so that a
        // change made by opening it would be noticed as well.
        const QStringList rowBefore = companyRow(true);
        const QStringList propertiesBefore = propertyRows();
        const QStringList liveBefore = liveSettings();
        const QByteArray iniBefore = iniFile();

        // The recorder starts once the dialog is open, so what it holds comes from the edits and
        // the save.
        auto dialog = openDialog();
        MessageRecorder messages;
        if (!country.isEmpty())
            enter(*dialog, QStringLiteral("cboCountry"), country);
        enter(*dialog, widget, value);
        // A workstation key edited at the same time.
        dialog->form().checkBoxEditableDocumentTableview->setChecked(true);
        // The click runs the whole save before it returns, so the results can be read in the next
        // statement without waiting.
        dialog->form().pushButtonSave->click();

        const QStringList refused = refusals(messages);
        // A refused save gives exactly one message, even though a later check might have failed
        // too: the user gets one thing to correct at a time.
        QCOMPARE(refused.size(), refusal.isEmpty() ? 0 : 1);
        // The information is recognised by the word "currency", which stands in "(currency 2)". No
        // refusal among the rows contains that word, so the two kinds are not mixed up.
        QCOMPARE(messages.contains(QStringLiteral("currency")), !information.isEmpty());
        if (!refusal.isEmpty()) {
            // The refusal names the tab and the field, and that tab is shown.
            QTabWidget* tabs = dialog->form().tabWidget;
            // The message has two parts with a blank line between them: the sentence about the
            // value, then the tab and field. The first part is compared in full.
            QCOMPARE(refused.first().section(QStringLiteral("\n\n"), 0, 0), refusal);
            // A tab's text may hold an ampersand that marks its shortcut letter, which the message
            // leaves out, so it is removed before the comparison.
            QVERIFY2(refused.first().contains(QStringLiteral("\n\nTab \"") +
                                              tabs->tabText(tabs->currentIndex()).remove(QLatin1Char('&')) +
                                              QStringLiteral("\", field \"")),
                     qPrintable(refused.first()));
            // Naming the tab is not enough: the refused widget has to lie on the page that is in
            // front, at whatever depth, so that the user sees it.
            QVERIFY(tabs->currentWidget()->isAncestorOf(dialog->findChild<QWidget*>(widget)));
            QCOMPARE(companyRow(true), rowBefore);
            QCOMPARE(propertyRows(), propertiesBefore);
            QCOMPARE(liveSettings(), liveBefore);
            QCOMPARE(iniFile(), iniBefore);
            return;
        }
        // Some fields belong to the company row and others to the property rows, so a difference
        // in either proves that the field was written.
        QVERIFY(companyRow(true) != rowBefore || propertyRows() != propertiesBefore);
        // The box ticked above shows that the workstation key went along with the database field.
        // It is read from the live settings, so it counts without a restart.
        QVERIFY(TB::settings.isDocumentEditorTableViewEditable());
        // The address is read back from the live settings. The other fields are read from the
        // form, which must still show the text as typed after the save.
        const QString stored = widget == QLatin1String("edNAVOnlineTestUrl") ? TB::settings.getNAVOnlineInvoiceTestUrl()
                                                                             : child<QLineEdit>(dialog.get(), widget)->text();
        QCOMPARE(stored, value);
    }

    // The number fields as the user types them key by key: a decimal comma or point, more
    // decimals than kept, what is no number, a number too large, a minus sign. The number typed
    // is saved; a text that is no number stays in the field as typed, marked with the sentence
    // beside it, and refuses the save, naming the field, which changes nothing.
    void numbersKeptOrRefused_data()
    {
        QTest::addColumn<QString>("widget");
        QTest::addColumn<QString>("keys");
        QTest::addColumn<bool>("paste");
        QTest::addColumn<QString>("refusal");
        QTest::addColumn<double>("stored"); // -1: as before
        // This reason follows the two limits that come from the discount's own rule, a third
        // decimal and 100. Letters, an exponent and a minus sign are refused with the plain
        // sentence.
        const QString why =
            QStringLiteral(" The tax authority's invoice data takes a discount below 100 % with at most two decimals.");
        QTest::newRow("discount, comma") << "edRabat"
                                         << "7,5" << false << "" << 7.5;
        QTest::newRow("discount, point") << "edRabat"
                                         << "7.5" << false << "" << 7.5;
        // A third decimal is refused, not rounded: 1,125 must become neither 1,12 nor 1,13 without
        // the user knowing.
        QTest::newRow("discount, third decimal") << "edRabat"
                                                 << "1,125" << false << "Rabat: at most 2 decimals can be typed." + why << -1.0;
        QTest::newRow("discount, garbage pasted")
            << "edRabat"
            << "abc" << true << "Rabat: only digits and one decimal comma or point can be typed." << -1.0;
        // A general number parser would read this as 100000. The field takes digits and one
        // decimal sign, so the "e" makes the text no number at all.
        QTest::newRow("discount, exponent") << "edRabat"
                                            << "1e5" << false << "Rabat: only digits and one decimal comma or point can be typed."
                                            << -1.0;
        // The discount has to stay below 100 and is kept with two decimals, so the largest value
        // that can be typed is 99,99.
        QTest::newRow("discount, 100") << "edRabat"
                                       << "100" << false << "Rabat: at most 99,99 can be typed." + why << -1.0;
        QTest::newRow("discount, negative") << "edRabat"
                                            << "-5" << false << "Rabat: negative numbers cannot be typed." << -1.0;
        QTest::newRow("copies, whole") << "edCopy"
                                       << "3" << false << "" << 3.0;
        QTest::newRow("copies, comma") << "edCopy"
                                       << "1,5" << false << "Copy: only whole numbers can be typed." << -1.0;
        QTest::newRow("copies, too many") << "edCopy"
                                          << "150" << false << "Copy: at most 99 can be typed." << -1.0;
        QTest::newRow("copies, negative") << "edCopy"
                                          << "-2" << false << "Copy: negative numbers cannot be typed." << -1.0;
        QTest::newRow("copies, garbage pasted") << "edCopy"
                                                << "abc" << true << "Copy: only digits can be typed." << -1.0;
        QTest::newRow("leading zeros, whole") << "sb_InvLeadZeros"
                                              << "6" << false << "" << 6.0;
        QTest::newRow("leading zeros, point")
            << "sb_InvLeadZeros"
            << "1.5" << false << "Leading zeros in document numbers: only whole numbers can be typed." << -1.0;
        QTest::newRow("leading zeros, garbage")
            << "sb_InvLeadZeros"
            << "abc" << false << "Leading zeros in document numbers: only digits can be typed." << -1.0;
        // The digit alone is a number, but it lies below the field's least value of 4. It stays in
        // the field and is refused, not raised to 4.
        QTest::newRow("leading zeros, below the least")
            << "sb_InvLeadZeros"
            << "2" << false << "Leading zeros in document numbers: at least 4 must be typed." << -1.0;
        QTest::newRow("port, comma") << "sb_SMTPPort"
                                     << "25,5" << false << "Port: only whole numbers can be typed." << -1.0;
        // The limit in the sentence is grouped by a no-break space, so the expected text needs
        // that character and not an ordinary space.
        QTest::newRow("port, too large") << "sb_SMTPPort"
                                         << "70000" << false << "Port: at most 65\u00A0535 can be typed." << -1.0;
        // Spaces between digits are allowed as grouping, so 1 234 567 would be read as one number.
        // In "25 25" the last group has two digits, so it is not read as 2525.
        QTest::newRow("port, group of two") << "sb_SMTPPort"
                                            << "25 25" << false << "Port: digits can only be grouped by three, as in 1 234 567."
                                            << -1.0;
        // An emptied field is refused like a wrong one: it counts neither as 0 nor as the value
        // that stood there before.
        QTest::newRow("port, emptied") << "sb_SMTPPort"
                                       << "" << true << "Port: type a number." << -1.0;
    }
    void numbersKeptOrRefused()
    {
        QFETCH(QString, widget);
        QFETCH(QString, keys);
        QFETCH(bool, paste);
        QFETCH(QString, refusal);
        QFETCH(double, stored);
        if (!useDatabase())
            return;
        // Reads the live setting that belongs to the widget at the moment of the call, so it
        // serves both before and after the save. The whole numbers are converted because a lambda
        // without a declared return type needs the same type in all its returns.
        const auto held = [&widget]() {
            if (widget == QLatin1String("edRabat"))
                return TB::settings.defaultRabat;
            if (widget == QLatin1String("edCopy"))
                return double(TB::settings.copies);
            if (widget == QLatin1String("sb_InvLeadZeros"))
                return double(TB::settings.getDocumentNumberLeadingZeros());
            return double(TB::settings.getSmtpPort());
        };
        const double before = held();
        const QStringList propertiesBefore = propertyRows();
        auto dialog = openDialog();
        // The window is shown because the field has to take keys and then lose the focus like one
        // in use; leaving the field is what Then::Leave asks for below.
        dialog->show();
        MessageRecorder messages;
        auto* field = child<QWidget>(dialog.get(), widget);
        const TypedInto typed = typeInto(field, keys, paste, Then::Leave);
        // Every key of a text that is no number stays where it was typed, and the field says why
        // beside itself.
        if (!refusal.isEmpty())
            QCOMPARE(typed.shown, keys);
        // The sentence beside the field is there before Save is clicked. For a number that was
        // taken it has to be empty.
        QCOMPARE(typed.refusal, refusal);
        dialog->form().pushButtonSave->click();
        const QStringList refused = refusals(messages);
        // The save repeats the field's own sentence as its refusal, so the user reads the same
        // words in both places.
        QCOMPARE(refused.size(), refusal.isEmpty() ? 0 : 1);
        if (!refusal.isEmpty()) {
            QCOMPARE(refused.first().section(QStringLiteral("\n\n"), 0, 0), refusal);
            // The save says where the field is, by its caption.
            const QString caption = refusal.section(QStringLiteral(": "), 0, 0);
            // The caption is what stands before the first colon: "Rabat: at most 99,99 can be
            // typed." gives Rabat, and the second part of the message must then hold field
            // "Rabat".
            QVERIFY2(refused.first().section(QStringLiteral("\n\n"), 1).contains(QStringLiteral("field \"%1\"").arg(caption)),
                     qPrintable(refused.first()));
            QCOMPARE(propertyRows(), propertiesBefore);
            // The refused save must not tidy the text up either. The cast goes to the common base
            // class, as the fields are spin boxes for whole and for decimal numbers.
            QCOMPARE(qobject_cast<QAbstractSpinBox*>(field)->text(), keys);
        }
        // For 7,5 the setting has to become 7.5; for a refused text the expected value is -1,
        // which stands for the value held before the dialog was opened.
        QCOMPARE(held(), stored < 0 ? before : stored);
    }

    // The payment deadline is the chosen payment method's: the field does not look like one to
    // type into, takes no keys, and says where the deadline is set.
    void paymentDeadlineShownOnly()
    {
        if (!useDatabase())
            return;
        auto dialog = openDialog();
        dialog->show();
        Ui::TBSettingsDlg& ui = dialog->form();
        QSpinBox* deadline = ui.edPromptDays;
        QVERIFY(deadline->isReadOnly());
        // Without a focus policy, neither Tab nor a click brings the cursor into the field.
        QCOMPARE(deadline->focusPolicy(), Qt::NoFocus);
        QCOMPARE(deadline->buttonSymbols(), QAbstractSpinBox::NoButtons);
        // The background has the colour of the window around it, so the field looks like plain
        // text and not like an input.
        QCOMPARE(deadline->palette().color(QPalette::Base), deadline->palette().color(QPalette::Window));
        // The explanation is the spin box's suffix. It is part of the shown text but not of the
        // value, which stays a plain number.
        QCOMPARE(deadline->suffix(), QStringLiteral(" (set with the payment method)"));
        QVERIFY(deadline->toolTip().contains(QStringLiteral("Basics menu, Payment Methods")));
        const int shown = deadline->value();
        // The test sends the keys straight to the widget, so the missing focus does not hold them
        // back: it is the read-only state that has to keep the number.
        QTest::keyClicks(deadline, QStringLiteral("45"));
        QCOMPARE(deadline->value(), shown);
    }

    // Another workstation saves while this dialog is open: its values in the fields this user
    // left alone stay, the user's edits are stored, and the form and the live settings show both.
    void keepsWhatAnotherWorkstationSaved()
    {
        if (!useDatabase())
            return;
        auto dialog = openDialog();
        Ui::TBSettingsDlg& ui = dialog->form();
        {
            // The other workstation has a database connection of its own. The block ends before
            // this dialog saves, and the query and the database handle declared after it are
            // destroyed first, as Qt wants before a connection is removed.
            Docs::OtherWorkstation workstation;
            QVERIFY(workstation.isOpen());
            QSqlDatabase other = workstation.db();
            QSqlQuery update(other);
            // The other save is played by plain SQL, one value in the company row and one in the
            // property rows, because the two tables are merged separately. TB::settings knows
            // nothing of either change.
            QVERIFY(update.prepare(QStringLiteral("UPDATE TBEALLIT SET FCEGBANKSZLA = ?")));
            update.addBindValue(QStringLiteral("11773016-11111018-00000000"));
            QVERIFY2(update.exec(), qPrintable(update.lastError().text()));
            QVERIFY(update.prepare(QStringLiteral("UPDATE TRENDSZERTULAJDONSAGOK SET FSZOVEG = ? WHERE FKOD = ?")));
            update.addBindValue(QStringLiteral("smtp.elsewhere.test"));
            update.addBindValue(TB::SMTP_SERVER);
            // An UPDATE that finds no row still succeeds, so the count is checked as well: the
            // property has to exist already.
            QVERIFY2(update.exec() && update.numRowsAffected() == 1, qPrintable(update.lastError().text()));
        }

        // The e-mail address shares the company row with the bank account changed elsewhere. A
        // save that wrote the whole row from this form would put the old account back.
        ui.edEmail->setText(QStringLiteral("uj@tallowbridge.test"));
        ui.ed_SMTPCopyMailTo->setText(QStringLiteral("masolat@tallowbridge.test"));
        MessageRecorder messages;
        ui.pushButtonSave->click();
        QCOMPARE(refusals(messages), QStringList());
        // The account and the server are the other workstation's, the address and the copy
        // recipient this user's: both pairs must have come through the same save.
        QCOMPARE(value(QStringLiteral("SELECT FCEGBANKSZLA FROM TBEALLIT")).toString(),
                 QStringLiteral("11773016-11111018-00000000"));
        QCOMPARE(value(QStringLiteral("SELECT FCEGEMAIL FROM TBEALLIT")).toString(), QStringLiteral("uj@tallowbridge.test"));
        QCOMPARE(value(QStringLiteral("SELECT FSZOVEG FROM TRENDSZERTULAJDONSAGOK WHERE FKOD = ?"), {TB::SMTP_SERVER}).toString(),
                 QStringLiteral("smtp.elsewhere.test"));
        QCOMPARE(TB::settings.getSmtpMailCopy(), QStringLiteral("masolat@tallowbridge.test"));
        QCOMPARE(TB::settings.getSmtpServer(), QStringLiteral("smtp.elsewhere.test"));
        // The form is filled again after the save. If it kept the old account, the user would go
        // on reading a value that is no longer stored.
        QCOMPARE(ui.edBankAccount->text(), QStringLiteral("11773016-11111018-00000000"));
        QCOMPARE(ui.ed_SMPTServer->text(), QStringLiteral("smtp.elsewhere.test"));
    }

    // Another workstation saves the same field while this dialog is open: the save is refused with
    // who and when, nothing of it is written, and the form shows what is stored now with this
    // user's edits; saved again, the edits are stored over it.
    void refusesAFieldChangedElsewhereToo()
    {
        if (!useDatabase())
            return;
        auto dialog = openDialog();
        Ui::TBSettingsDlg& ui = dialog->form();
        {
            Docs::OtherWorkstation workstation;
            QVERIFY(workstation.isOpen());
            QSqlDatabase other = workstation.db();
            // A second Settings object is the other program's memory. It loads and saves for
            // itself, so the live settings of this one do not learn of its changes.
            TB::Settings there;
            QString error;
            QVERIFY2(there.loadFromDB(other, error), qPrintable(error));
            // The phone is changed on both sides and makes the conflict. The fax is changed there
            // alone, so it shows what happens to a field this user did not touch.
            there.phone = QStringLiteral("+36 1 555 0002");
            there.fax = QStringLiteral("+36 1 555 0009");
            // The clock is fixed while the other workstation saves, because the refusal quotes the
            // time of that save. The former clock returns at the end of the block.
            ScopedSeam<std::function<QDateTime()>> clock(&TB::Seams::clock, []() { return SharedDatabases::stampTime(); });
            // The stamp carries the acting user's name, so the user is switched for this save and
            // back to the administrator before the dialog saves.
            actAs(QStringLiteral("bea"), QStringLiteral("Documents"));
            QVERIFY2(there.saveToDB(other, QStringLiteral("bea"), error), qPrintable(error));
            actAs(QStringLiteral("admin"), QStringLiteral("Admin"));
        }

        ui.edPhone->setText(QStringLiteral("+36 1 555 0001"));
        ui.edEmail->setText(QStringLiteral("uj@tallowbridge.test"));
        ui.cboPaymentMethods->setCurrentIndex(ui.cboPaymentMethods->findText(QStringLiteral("Készpénz")));
        // Choosing a payment method sets its deadline, so the 3 has to come after the choice. The
        // field is read-only for the user, which does not stop a value set from code.
        ui.edPromptDays->setValue(3);
        MessageRecorder messages;
        ui.pushButtonSave->click();
        // One message means that the conflict is told as a warning of its own, without a further
        // refusal from the field checks.
        QCOMPARE(messages.messages.size(), 1);
        QCOMPARE(messages.messages.at(0).title, QStringLiteral("Changed on another workstation"));
        QCOMPARE(messages.messages.at(0).kind, TB::MessageKind::Warning);
        QCOMPARE(messages.messages.at(0).text,
                 QStringLiteral("bea changed this record at 2024.03.15. 10:30:00, after you had opened it, so your changes were "
                                "not saved.\n\nThe settings show what is stored now, with your changes to the fields you "
                                "edited: check them and save again."));
        // The save is refused as a whole: the phone is still the one bea stored, and the e-mail
        // address, which nobody else touched, is not written either.
        QCOMPARE(value(QStringLiteral("SELECT FCEGTEL FROM TBEALLIT")).toString(), QStringLiteral("+36 1 555 0002"));
        QCOMPARE(value(QStringLiteral("SELECT FCEGEMAIL FROM TBEALLIT")).toString(), QStringLiteral("szamla@tallowbridge.test"));
        // The form is now a mixture: this user's phone and e-mail address over the row that bea
        // saved, with her fax.
        QCOMPARE(ui.edPhone->text(), QStringLiteral("+36 1 555 0001"));
        QCOMPARE(ui.edFax->text(), QStringLiteral("+36 1 555 0009"));
        QCOMPARE(ui.edEmail->text(), QStringLiteral("uj@tallowbridge.test"));
        QCOMPARE(ui.cboPaymentMethods->currentText(), QStringLiteral("Készpénz"));
        // Filling the form again must not set the deadline back to the chosen method's own, since
        // the 3 counts as an edit.
        QCOMPARE(ui.edPromptDays->value(), 3);
        QCOMPARE(TB::settings.fax, QStringLiteral("+36 1 555 0009"));

        // The first refusal is cleared away, so that the next check speaks of the second save
        // alone.
        messages.messages.clear();
        ui.pushButtonSave->click();
        // The same phone number passes now, because the form has since read bea's: the edit is
        // made against the row as it is stored, not against the one opened at first.
        QCOMPARE(messages.all(), QString());
        QCOMPARE(value(QStringLiteral("SELECT FCEGTEL FROM TBEALLIT")).toString(), QStringLiteral("+36 1 555 0001"));
        // Her fax remains, which shows that the second save still writes just the fields this user
        // edited.
        QCOMPARE(value(QStringLiteral("SELECT FCEGFAX FROM TBEALLIT")).toString(), QStringLiteral("+36 1 555 0009"));
        QCOMPARE(value(QStringLiteral("SELECT FCEGEMAIL FROM TBEALLIT")).toString(), QStringLiteral("uj@tallowbridge.test"));
        QCOMPARE(value(QStringLiteral("SELECT FDEFFIZMOD FROM TBEALLIT")).toString(), QStringLiteral("Készpénz"));
        QCOMPARE(value(QStringLiteral("SELECT FDEFFIZHATARIDO FROM TBEALLIT")).toInt(), 3);
        // A completed save leaves nothing to ask about when the dialog is closed.
        QCOMPARE(dialog->hasUnsavedChanges(), false);
    }

    // A company without a default currency is not saved until one is chosen.
    void defaultCurrency()
    {
        if (!useDatabase())
            return;
        // As on a database whose company row was made before any currency existed (a missing id
        // keeps what the live settings held, here nothing).
        QVERIFY(exec(QStringLiteral("UPDATE TBEALLIT SET FDEFVALUTA = ?"), {QVariant(QMetaType(QMetaType::Int))}));
        TB::settings.defaultCurrency = TB::Currency();
        // A negative id marks a currency that was never loaded. The check makes sure that the
        // refusal below comes from that and not from something else.
        QVERIFY(TB::settings.defaultCurrency.getId() < 0);
        const QStringList rowBefore = companyRow(true);
        auto dialog = openDialog();
        QComboBox* currency = dialog->form().cboCurrency;
        // The form shows no choice here and does not fall back to the first currency of the list,
        // which the user might save without noticing.
        QCOMPARE(currency->currentIndex(), -1);
        MessageRecorder messages;
        dialog->form().pushButtonSave->click();
        QCOMPARE(refusals(messages),
                 QStringList{QStringLiteral("Default currency is not set! A currency that is not offered is added in the "
                                            "Basics menu, Currencies (close the settings first).\n\nTab \"Defaults\", field "
                                            "\"Currency\".")});
        QCOMPARE(companyRow(true), rowBefore);

        messages.messages.clear();
        // The entry is picked by its visible text, sign and code together. Text that is not in the
        // list would give -1 and leave the box empty, so the index is checked before the save.
        currency->setCurrentIndex(currency->findText(QStringLiteral("€ (EUR)")));
        QVERIFY(currency->currentIndex() >= 0);
        dialog->form().pushButtonSave->click();
        QCOMPARE(refusals(messages), QStringList());
        // The row stores the currency's id, which the box carries as the entry's data, while the
        // live settings hold the whole currency with its code.
        QCOMPARE(value(QStringLiteral("SELECT FDEFVALUTA FROM TBEALLIT")).toInt(), currency->currentData().toInt());
        QCOMPARE(TB::settings.defaultCurrency.code(), QStringLiteral("EUR"));
    }

    // Saving what was opened, without edits, changes no column but the stamp, even where the
    // database holds what the form cannot show or a secret of another workstation's key file.
    void openAndSaveKeepsWhatTheFormCannotShow_data() { addDriverRows(); }
    // Runs once for each database driver that the rows name, since the kept values pass through
    // the driver's own conversion of text, numbers and nulls.
    void openAndSaveKeepsWhatTheFormCannotShow()
    {
        QFETCH(QString, driver);
        if (!useDatabase(driver))
            return;
        // Enciphered with a key that is not in this workstation's files, so the text is well
        // formed and yet cannot be read here.
        const QString foreignSecret = SimpleCrypt(Q_UINT64_C(0x0123456789abcdef)).encryptToBase64(QStringLiteral("elsewhere"));
        // The values are ones the widgets have no entry for, such as a payment method and a
        // country that are not offered, and a note with Windows line ends. FUSER is set to another
        // name, so that the stamp of the coming save can be recognised.
        QVERIFY(exec(QStringLiteral("UPDATE TBEALLIT SET FDEFFIZMOD = ?, FSZLAPELDANY = ?, FDEFARRES = ?, FDEFRAKTAR = ?, "
                                    "FCEGORSZAG = ?, FCEGORSZAGKOD = ?, FDEFSZAMLAMEGJEGYZ = ?, FDEFFIZHATARIDO = ?, "
                                    "FKOZTER_JELLEG = ?, FUSER = ?"),
                     {QStringLiteral("Váltó"), 150, 123.456, 999, QStringLiteral("Sehonnan"), QStringLiteral("XX"),
                      QStringLiteral("első sor\r\nmásodik sor"), 45, QStringLiteral("dűlő"), QStringLiteral("setup")}));
        // A property has a text and a number, and both are set. Among them are a hash encoder and
        // a tax policy with unknown names and a port of 0.
        const QList<QPair<QString, QVariantList>> properties{
            {TB::PASSWORD_ALGORITHM, {QStringLiteral("99"), 99.0}},
            {TB::PASSWORD_HASH_ENCODER, {QStringLiteral("ROT13"), 0.0}},
            {TB::TAX_POLICY, {QStringLiteral("UNKNOWN"), 0.0}},
            {TB::SMTP_PORT, {QStringLiteral("0"), 0.0}},
            {TB::SMTP_CONNECTION_TYPE, {QStringLiteral("7"), 7.0}},
            {TB::DOCUMENT_NUMBER_LEADING_ZEROS, {QStringLiteral("9"), 9.0}},
            {TB::SMTP_PASWORD, {foreignSecret, 0.0}},
        };
        for (const auto& [key, values] : properties)
            QVERIFY(exec(QStringLiteral("UPDATE TRENDSZERTULAJDONSAGOK SET FSZOVEG = ?, FSZAM = ? WHERE FKOD = ?"),
                         {values.at(0), values.at(1), key}));
        QVERIFY(
            exec(QStringLiteral("INSERT INTO TRENDSZERTULAJDONSAGOK (FKOD, FNEV, FTIPUS, FSZOVEG, FSZAM) VALUES (?, ?, ?, ?, ?)"),
                 {QStringLiteral("LATER_VERSION_KEY"), QStringLiteral("A later version's"), 0, QStringLiteral("kept"), 3.5}));
        // Taken after the odd values are in place: these, and not the fixture's own, have to
        // survive.
        const QStringList rowBefore = companyRow();
        const QStringList propertiesBefore = propertyRows();

        auto dialog = openDialog();
        // A secret that cannot be read leaves its field empty with a note beside it. The empty
        // field must then not be saved as an empty password.
        QVERIFY(dialog->form().ed_SMTPPassword->text().isEmpty());
        QVERIFY(!dialog->form().labelSmtpSecretNote->isHidden());
        // A stored value that matches no entry leaves the box without a choice. Saving has to tell
        // this from a choice made by the user, or the stored text would be lost.
        QCOMPARE(dialog->form().cboPaymentMethods->currentIndex(), -1);
        QCOMPARE(dialog->form().cboCountry->currentIndex(), -1);
        QCOMPARE(dialog->form().cboSec_Algorithm->currentIndex(), -1);
        MessageRecorder messages;
        dialog->form().pushButtonSave->click();
        QCOMPARE(messages.all(), QString());
        // The argument is left out here, unlike in the tests for refused saves: the two rows have
        // to be equal although FUSER changes, as the check below shows.
        QCOMPARE(companyRow(), rowBefore);
        QCOMPARE(propertyRows(), propertiesBefore);
        // The save did take place: the name set above has been replaced, so the rows are not equal
        // merely because nothing was written.
        QCOMPARE(value(QStringLiteral("SELECT FUSER FROM TBEALLIT")).toString(), QStringLiteral("admin"));

        // A secret typed again is stored under this workstation's key.
        dialog->form().ed_SMTPPassword->setText(QStringLiteral("typed again"));
        dialog->form().pushButtonSave->click();
        QCOMPARE(messages.all(), QString());
        QCOMPARE(TB::settings.getSmtpPassword(), QStringLiteral("typed again"));
        // Readable again, as the text is now enciphered with a key this workstation has.
        QVERIFY(!TB::settings.isSecretUndecipherable(TB::SMTP_PASWORD));
        QVERIFY(dialog->form().labelSmtpSecretNote->isHidden());
    }

    // Secrets of the older forms, in clear or under the former cipher, are read and shown, and
    // an administrator's next save stores them in the current form, whatever it saves; another
    // user's save leaves the administrator's fields as they are.
    void olderSecretFormsStoredAnewAtSave_data()
    {
        QTest::addColumn<QString>("driver");
        QTest::addColumn<bool>("administrator");
        for (const QString& driver : TestDatabase::drivers())
            QTest::newRow(qPrintable(driver)) << driver << true;
        // The row without the Admin right runs on SQLite alone: it is about who saves, which does
        // not depend on the driver.
        QTest::newRow("QSQLITE, not an administrator") << QStringLiteral("QSQLITE") << false;
    }
    void olderSecretFormsStoredAnewAtSave()
    {
        QFETCH(QString, driver);
        QFETCH(bool, administrator);
        if (!useDatabase(driver))
            return;
        // The database is prepared with the administrator as the acting user, so the switch has to
        // follow it, and it has to come before the dialog opens.
        if (!administrator)
            actAs(QStringLiteral("clerk"), QStringLiteral("Documents"));
        constexpr quint64 formerKey = Q_UINT64_C(0x1122334455667788);
        {
            // The former key is written as sixteen hexadecimal digits, filled up with zeros. The
            // block ends before the file is named again, because QSettings writes its values out
            // at the latest when it is destroyed.
            QSettings keys(TB::cipherKeyFile(), QSettings::IniFormat);
            keys.setValue(QStringLiteral("Keys/TechnicalUser"), QStringLiteral("%1").arg(formerKey, 16, 16, QLatin1Char('0')));
        }
        // Names the same file once more after its content has changed, so that the new entry is
        // known before the dialog reads the secrets.
        TB::setCipherKeyFile(TB::cipherKeyFile());
        // One secret lies in clear and one is enciphered with the former key, so both older forms
        // are met in the same save.
        const QList<QPair<QString, QString>> older{
            {TB::SMTP_PASWORD, QStringLiteral("régi smtp")},
            {TB::NAV_ONLINE_INVOICE_PWD_TECHNICAL_USER, SimpleCrypt(formerKey).encryptToBase64(QStringLiteral("régi tech"))},
        };
        for (const auto& [key, stored] : older)
            QVERIFY(exec(QStringLiteral("UPDATE TRENDSZERTULAJDONSAGOK SET FSZOVEG = ? WHERE FKOD = ?"), {stored, key}));
        auto dialog = openDialog();
        // Opening alone already reads both forms, for the clerk as well as for the administrator;
        // no conversion is needed before the fields are filled.
        QCOMPARE(dialog->form().ed_SMTPPassword->text(), QStringLiteral("régi smtp"));
        QCOMPARE(dialog->form().edNAVOnlinePwdOfTechnicalUser->text(), QStringLiteral("régi tech"));
        MessageRecorder messages;
        dialog->form().pushButtonSave->click();
        QCOMPARE(messages.all(), QString());
        for (const QString& key : {TB::SMTP_PASWORD, TB::NAV_ONLINE_INVOICE_PWD_TECHNICAL_USER}) {
            const QString stored =
                value(QStringLiteral("SELECT FSZOVEG FROM TRENDSZERTULAJDONSAGOK WHERE FKOD = ?"), {key}).toString();
            // One comparison covers both rows: an administrator's save must have put the marker
            // before both secrets, and the clerk's must have put it before neither.
            QVERIFY2(stored.startsWith(QStringLiteral("{AES-256-GCM}")) == administrator, qPrintable(stored));
        }
        // Whether stored anew or left alone, the secrets read the same afterwards: a new form must
        // not change the password itself.
        QCOMPARE(TB::settings.getSmtpPassword(), QStringLiteral("régi smtp"));
        QCOMPARE(TB::settings.getNAVOnlineInvoicePwdTechnicalUser(), QStringLiteral("régi tech"));
        QVERIFY(dialog->form().labelNAVOnlineSecretNote->isHidden());
    }

    // A stored secret changed behind the program's back is refused with a sentence that names
    // it, and is not shown.
    void changedSecretIsRefused()
    {
        if (!useDatabase())
            return;
        QString stored = TB::encipherSecret(TB::CipherKey::TechnicalUser, QStringLiteral("aláíró kulcs"));
        // One character past the marker is swapped for another that surely differs: an A becomes
        // B, anything else A. The length stays the same, and AES-GCM still notices the change,
        // because its tag covers the whole text.
        stored[20] = stored.at(20) == QLatin1Char('A') ? QLatin1Char('B') : QLatin1Char('A');
        QVERIFY(exec(QStringLiteral("UPDATE TRENDSZERTULAJDONSAGOK SET FSZOVEG = ? WHERE FKOD = ?"),
                     {stored, TB::NAV_ONLINE_INVOICE_XML_SIGNING_KEY}));
        auto dialog = openDialog();
        // The field stays empty and does not show a wrongly deciphered text, which a later save
        // could store as if it were the key.
        QVERIFY(dialog->form().edNAVOnlineXMLSigningKey->text().isEmpty());
        QVERIFY(!dialog->form().labelNAVOnlineSecretNote->isHidden());
        // The note names the secret concerned, since one label serves several fields of the tab.
        QVERIFY2(dialog->form().labelNAVOnlineSecretNote->text().contains(
                     QStringLiteral("XML signing key of the production service: ")),
                 qPrintable(dialog->form().labelNAVOnlineSecretNote->text()));
    }

    // The mail settings say what a plain connection does with the password: not sent unless
    // sending it unencrypted is chosen, and then that it travels unencrypted.
    void unencryptedPasswordNote_data()
    {
        // An empty note stands for a hidden label. The connection type is an int, because that is
        // what the box keeps as the entries' data.
        QTest::addColumn<int>("connectionType");
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("note");
        const int tcp = SmtpClient::TcpConnection;
        const int clearAuth = SmtpClient::TcpConnectionClearAuth;
        QTest::newRow("unsecured with a user") << tcp << "szamla"
                                               << "the password is not sent";
        QTest::newRow("unsecured without a user") << tcp << ""
                                                  << "";
        QTest::newRow("password sent unencrypted") << clearAuth << "szamla"
                                                   << "The password travels unencrypted";
        // Here the user name is empty and the note is still shown, as the choice itself means
        // sending in clear. With the plain connection an empty name hides it, as there is no
        // password to leave out.
        QTest::newRow("password sent unencrypted, no user yet") << clearAuth << ""
                                                                << "The password travels unencrypted";
        QTest::newRow("STARTTLS") << int(SmtpClient::TlsConnection) << "szamla"
                                  << "";
        QTest::newRow("SSL/TLS") << int(SmtpClient::SslConnection) << "szamla"
                                 << "";
    }
    void unencryptedPasswordNote()
    {
        QFETCH(int, connectionType);
        QFETCH(QString, user);
        QFETCH(QString, note);
        if (!useDatabase())
            return;
        auto dialog = openDialog();
        Ui::TBSettingsDlg& ui = dialog->form();
        // The entry's text is checked in each row, as the choice has to say by itself that the
        // password is not protected.
        QCOMPARE(ui.cb_ConnectionType->itemText(ui.cb_ConnectionType->findData(int(SmtpClient::TcpConnectionClearAuth))),
                 QStringLiteral("Unsecured, password sent unencrypted"));
        ui.ed_SMTPUsername->setText(user);
        ui.cb_ConnectionType->setCurrentIndex(ui.cb_ConnectionType->findData(connectionType));
        // Hidden and empty go together. For the rows with an empty note this is the check that
        // counts, since any text contains the empty one.
        QCOMPARE(ui.labelSmtpUnencrypted->isHidden(), note.isEmpty());
        QVERIFY2(ui.labelSmtpUnencrypted->text().contains(note), qPrintable(ui.labelSmtpUnencrypted->text()));
        // The note follows the user name as it is typed.
        ui.ed_SMTPUsername->setText(user.isEmpty() ? QStringLiteral("szamla") : QString());
        // The user name has just been swapped, so the expectation is turned for the plain
        // connection: a row that began with "szamla" now has none and hides the note, one that
        // began without now shows it. The unencrypted choice keeps its note either way, and the
        // secured ones have none.
        const bool noteWithOtherUser = connectionType == SmtpClient::TcpConnectionClearAuth ||
                                       (connectionType == SmtpClient::TcpConnection && user.isEmpty());
        QCOMPARE(ui.labelSmtpUnencrypted->isHidden(), !noteWithOtherUser);
    }

    // The Settings action of the main window: the password message and the user list follow a
    // saved change of the password security only.
    void settingsFlow_data()
    {
        QTest::addColumn<bool>("validPostalCode");
        QTest::addColumn<bool>("saveAgainValid");
        QTest::addColumn<bool>("message");
        QTest::newRow("algorithm changed, check failed, closed") << false << false << false;
        QTest::newRow("algorithm changed and saved") << true << false << true;
        QTest::newRow("check failed, then corrected and saved") << false << true << true;
    }
    void settingsFlow()
    {
        QFETCH(bool, validPostalCode);
        QFETCH(bool, saveAgainValid);
        QFETCH(bool, message);
        if (!useDatabase())
            return;
        // Kept to tell a dropped change from a saved one: the live settings must go back to this
        // number, or never have left it.
        const int algorithm = TB::settings.getPasswordAlgorithm();
        const QStringList propertiesBefore = propertyRows();
        MessageRecorder messages;
        // Closing with a refused change drops it after the user agreed.
        messages.answers = {TB::Button::Yes};
        TB::MainWindows window(&ini());
        window.enableLoginActions(true);
        // These steps run later, inside the trigger call, and refer to the test's local variables,
        // which are still alive then.
        SettingsDialogDriver driver([&](SettingsDlg* dialog) {
            const int other = dialog->form().cboSec_Algorithm->findData(14);
            // A failed check leaves the steps alone, not the test. The driver then still clicks
            // Close, so the action returns and the failure is reported.
            QVERIFY(other >= 0);
            dialog->form().cboSec_Algorithm->setCurrentIndex(other);
            // An empty postal code makes the save fail after the algorithm has been changed, so
            // the change of the password security is refused together with it.
            dialog->form().edAreaCode->setText(validPostalCode ? QStringLiteral("1234") : QString());
            dialog->form().pushButtonSave->click();
            // The second save happens in the same dialog. The password message has to come from
            // this one, although the algorithm was edited before the first.
            if (saveAgainValid) {
                dialog->form().edAreaCode->setText(QStringLiteral("1234"));
                dialog->form().pushButtonSave->click();
            }
        });
        window.actionSettings->trigger();
        // By now the dialog has been handled and closed, since the call above returned only after
        // that.
        QCOMPARE(driver.shown, 1);
        const bool told = messages.contains(
            QStringLiteral("Password security settings are changed, please set the password for all of the users again!"));
        QCOMPARE(told, message);
        // After a refused save the live settings keep the former algorithm; after a passed one
        // they hold the 14 chosen in the steps.
        QCOMPARE(TB::settings.getPasswordAlgorithm(), message ? 14 : algorithm);
        if (!message)
            QCOMPARE(propertyRows(), propertiesBefore);
        auto* workspace = window.findChild<QMdiArea*>();
        // The user list opens as a window in the main window's workspace, and no more than one:
        // there the administrator sets the passwords that the message asks for.
        QCOMPARE(workspace->subWindowList().size(), message ? 1 : 0);
        if (message)
            QVERIFY(qobject_cast<TB::UserListDlg*>(workspace->subWindowList().first()));
    }

    // Mail switched on goes from the company's e-mail address: a save that would leave mail on
    // without one it can go from is refused with a sentence that names the field, and saves
    // nothing; one that finds it so already, and changes neither, says so and saves.
    void mailNeedsTheSenderAddress_data()
    {
        QTest::addColumn<bool>("storedOn");
        QTest::addColumn<QString>("storedAddress");
        QTest::addColumn<bool>("switchOn");
        QTest::addColumn<QString>("typedAddress"); // null: left as it is
        QTest::addColumn<int>("kind");             // -1: nothing said
        QTest::addColumn<QString>("said");
        const QString none = QStringLiteral("Mail is switched on, but no mail can be sent without the company's e-mail "
                                            "address, which every mail is sent from.\n\nTab \"Company details\", field "
                                            "\"E-mail\".");
        const QString wrong = QStringLiteral("Mail is switched on, but no mail can be sent from the company's e-mail address "
                                             "\"szamla at faggyu\": it is not an e-mail address.\n\nTab \"Company details\", "
                                             "field \"E-mail\".");
        // The kinds are kept as numbers, so that -1 can stand for no message at all.
        const int refused = int(TB::MessageKind::Warning);
        const int told = int(TB::MessageKind::Information);
        QTest::newRow("switched on without an address") << false << "" << true << QString() << refused << none;
        // The empty text in the fourth column is not null, so the address is cleared. A null one,
        // as in the row above, leaves the field untouched.
        QTest::newRow("address emptied while on") << true << "szamla@faggyu.hu" << false << "" << refused << none;
        QTest::newRow("no address typed while on")
            << true << "szamla@faggyu.hu" << false << "szamla at faggyu" << refused << wrong;
        // With an address on file, switching the mail on passes without a word, so the refusal in
        // the first row is due to the missing address and not to the switch.
        QTest::newRow("switched on with an address") << false << "szamla@faggyu.hu" << true << QString() << -1 << QString();
        QTest::newRow("off, no address") << false << "" << false << QString() << -1 << QString();
        QTest::newRow("on without one before, other field saved") << true << "" << false << QString() << told << none;
    }
    void mailNeedsTheSenderAddress()
    {
        QFETCH(bool, storedOn);
        QFETCH(QString, storedAddress);
        QFETCH(bool, switchOn);
        QFETCH(QString, typedAddress);
        QFETCH(int, kind);
        QFETCH(QString, said);
        if (!useDatabase())
            return;
        // The starting state is put into the live settings and saved directly, past the dialog's
        // checks, which would refuse mail without an address.
        TB::settings.setSmtpEnableAutoSending(storedOn);
        TB::settings.email = storedAddress;
        QString error;
        QVERIFY2(TB::settings.saveToDB(db(), QStringLiteral("admin"), error), qPrintable(error));
        const QStringList rowBefore = companyRow();
        const QStringList propertiesBefore = propertyRows();
        auto dialog = openDialog();
        Ui::TBSettingsDlg& ui = dialog->form();
        if (switchOn)
            ui.cb_EnableAutoMailing->setChecked(true);
        if (!typedAddress.isNull())
            ui.edEmail->setText(typedAddress);
        // The phone is edited in each row, so a save that passes changes the company row even
        // where neither the mail nor the address does.
        ui.edPhone->setText(QStringLiteral("+36 1 234 5678"));
        MessageRecorder messages;
        ui.pushButtonSave->click();
        QCOMPARE(messages.messages.size(), kind < 0 ? 0 : 1);
        if (kind >= 0) {
            QCOMPARE(int(messages.messages.first().kind), kind);
            QCOMPARE(messages.messages.first().text, said);
        }
        // The information does not stop the save, so anything but a warning counts as saved.
        const bool saved = kind != int(TB::MessageKind::Warning);
        // The rows are compared without the argument, so the difference has to come from a company
        // field and not from the name of the saving user.
        QCOMPARE(companyRow() != rowBefore, saved);
        if (!saved) {
            QCOMPARE(propertyRows(), propertiesBefore);
            // The refusal brings the company details to the front, although the mail was switched
            // on elsewhere: the address is what has to be corrected.
            QCOMPARE(ui.tabWidget->currentWidget(), ui.tabCompanyDetails);
            // The edits are still there and unsaved, so the user can add the address and save
            // again.
            QVERIFY(dialog->hasUnsavedChanges());
        }
    }

    // The main window's status bar follows the settings as the dialog reads and saves them, not
    // only once it is closed: the test service's access readable again (its key file copied back)
    // is shown as the dialog opens, the production mode as soon as it is saved.
    void statusFollowsTheDialog_data()
    {
        QTest::addColumn<bool>("keyFileBack");
        QTest::addColumn<bool>("leaveTestMode");
        QTest::addColumn<QStringList>("shown"); // before, at the opening, after the save
        const QString notReported = QStringLiteral("NAV TEST mode: not reported");
        const QString testService = QStringLiteral("NAV TEST mode: to the test service");
        // At first the key file is away and the access cannot be read; with the file back, the
        // opening of the dialog is enough for the label to change, and the save leaves it so.
        QTest::newRow("key file copied back") << true << false << QStringList{notReported, testService, testService};
        // Without the production service's access: the label says that nothing is reported.
        QTest::newRow("production mode saved")
            << false << true << QStringList{testService, testService, QStringLiteral("NAV PRODUCTION mode: not reported")};
    }
    void statusFollowsTheDialog()
    {
        QFETCH(bool, keyFileBack);
        QFETCH(bool, leaveTestMode);
        QFETCH(QStringList, shown);
        if (!useDatabase())
            return;
        using Part = TB::Settings::CredentialPart;
        // All four parts of the access to the test service are set, so that the label depends on
        // nothing but the key file and the mode.
        TB::settings.setNAVOnlineInvoiceTestMode(true);
        TB::settings.setReportingCredential(true, Part::TechnicalUser, QStringLiteral("tesztelek"));
        for (const Part part : {Part::Password, Part::SigningKey, Part::ExchangeKey})
            TB::settings.setReportingCredential(true, part, QStringLiteral("titok-1234567890"));
        QString error;
        QVERIFY2(TB::settings.saveToDB(db(), QStringLiteral("admin"), error), qPrintable(error));
        // The file is named after the key's fingerprint, which is asked for after the save, when
        // the settings surely hold the key the secrets were stored under.
        const QString keyFile = TB::databaseKeyFile(TB::settings.secretsKey().fingerprint);
        const QString aside = keyFile + QStringLiteral(".aside");
        if (keyFileBack) {
            QVERIFY(QFile::rename(keyFile, aside));
            // Keys already read stay in memory, so moving the file away would change nothing until
            // they are forgotten.
            TB::forgetDatabaseKeys();
        }
        // Loading again makes the live settings take in that the secrets are unreadable, and the
        // next line passes this on to the reporting before the window shows its state.
        QVERIFY2(TB::settings.loadFromDB(db(), error), qPrintable(error));
        TB::applyReportingSettings(TB::settings);
        TB::MainWindows window(&ini());
        window.enableLoginActions(true);
        auto* label = window.findChild<QLabel*>(QStringLiteral("labelReportingMode"));
        QVERIFY(label);
        QStringList seen{label->text()};
        // The file returns while the window is already open. The label must not need a restart or
        // the end of the dialog to follow.
        if (keyFileBack)
            QVERIFY(QFile::rename(aside, keyFile));
        SettingsDialogDriver driver([&](SettingsDlg* dialog) {
            // The second of the three texts, read before any widget is touched, so a change here
            // is due to the dialog's opening.
            seen << label->text();
            if (leaveTestMode)
                dialog->form().cbNAVOnlineTestMode->setChecked(false);
            // Gives the save something to write in the row where the mode is left as it was.
            dialog->form().edPhone->setText(QStringLiteral("+36 1 234 5678"));
            MessageRecorder messages;
            dialog->form().pushButtonSave->click();
            // The third text, read while the dialog is still open: the label has to follow the
            // save and not the closing.
            seen << label->text();
        });
        window.actionSettings->trigger();
        QCOMPARE(driver.shown, 1);
        // Three texts are compared as one list, for example "not reported", "to the test service",
        // "to the test service". A step that did not run would make the list shorter.
        QCOMPARE(seen, shown);
    }

    // Leaving the test mode, the save first says how many invoices are under way at the test
    // service (queued there too) and what becomes of them, and asks; then how many invoices only
    // the test service took and how to send them to the production service. With none, or
    // staying in the test mode, it says nothing of them; "Nem" saves nothing. A production mode
    // without the production service's access is said first: nothing is reported there.
    void leavingTestModeCountsTestOnlyInvoices_data()
    {
        QTest::addColumn<bool>("leave");
        QTest::addColumn<bool>("productionAccess");
        QTest::addColumn<int>("testOnly");
        QTest::addColumn<int>("queuedForTest");
        QTest::addColumn<QString>("asked"); // the start of the question before the save; empty: none
        QTest::addColumn<bool>("agreed");
        QTest::addColumn<QStringList>("said"); // the start of each paragraph of the information
        // Builds the start of the question for a given count. The question's remaining text is not
        // compared, apart from its last sentence.
        const auto underWay = [](int count) {
            return QStringLiteral("Invoices under way at the tax authority's test service (queued, sent or being processed): "
                                  "%1. They are reported and followed there to their end, as its technical user")
                .arg(count);
        };
        // The number is 2 in each row that expects this sentence, because these rows store two
        // invoices that the test service took.
        const QString testOnlyInvoices =
            QStringLiteral("Invoices reported only to the tax authority's test service: 2. They are not reported to the "
                           "production service by themselves: choose each in the document lists (\"Closed invoices\") and "
                           "use \"Send invoice to the production service of NAV\"");
        const QString nothingReported =
            QStringLiteral("The program is in production mode, and the access to the tax authority's production service is "
                           "not entered (tab \"NAV Online Invoice\", column \"Production service\"): nothing is reported, and "
                           "no invoice can be issued, until it is entered.");
        QTest::newRow("left, two taken by the test service")
            << true << true << 2 << 0 << underWay(1) << true << QStringList{testOnlyInvoices};
        // Two taken by the test service are one finished and one RECEIVED; the finished one is no
        // longer under way. With the one queued there the question counts 1 + 1 = 2, while the
        // sentence after the save counts the two taken ones.
        QTest::newRow("left, two taken by the test service and one queued there")
            << true << true << 2 << 1 << underWay(2) << true << QStringList{testOnlyInvoices};
        QTest::newRow("left, one queued for the test service") << true << true << 0 << 1 << underWay(1) << true << QStringList();
        // The sentences about the invoices taken belong to a completed save, so "No" leaves them
        // out as well.
        QTest::newRow("left, two taken by the test service, no")
            << true << true << 2 << 0 << underWay(1) << false << QStringList();
        QTest::newRow("left, none") << true << true << 0 << 0 << QString() << true << QStringList();
        QTest::newRow("staying in test mode") << false << true << 2 << 1 << QString() << true << QStringList();
        // No invoice is under way, so nothing is asked. The missing access does not stop the save
        // either: it is told afterwards.
        QTest::newRow("left without the production access, none")
            << true << false << 0 << 0 << QString() << true << QStringList{nothingReported};
        // The order of the paragraphs matters: first that nothing is reported at all, then the
        // invoices that still have to be sent.
        QTest::newRow("left without the production access, two taken by the test service")
            << true << false << 2 << 0 << underWay(1) << true << QStringList{nothingReported, testOnlyInvoices};
        QTest::newRow("left without the production access, no")
            << true << false << 0 << 1 << underWay(1) << false << QStringList();
        QTest::newRow("staying in test mode without the production access")
            << false << false << 0 << 0 << QString() << true << QStringList();
    }
    void leavingTestModeCountsTestOnlyInvoices()
    {
        QFETCH(bool, leave);
        QFETCH(bool, productionAccess);
        QFETCH(int, testOnly);
        QFETCH(int, queuedForTest);
        QFETCH(QString, asked);
        QFETCH(bool, agreed);
        QFETCH(QStringList, said);
        if (!useDatabase())
            return;
        // Puts the reporting back to the test mode however the test ends, also when a failed
        // comparison returns early, since later tests share these settings.
        const auto done = qScopeGuard([] { setReportingLive(false); });
        // Begins with an empty table, so that the counts in the messages come from the rows below
        // alone.
        QVERIFY(exec(QStringLiteral("DELETE FROM TNAVONLINESZAMLA")));
        // Beside them one the production service took, and one not sent yet.
        QVERIFY(exec(QStringLiteral("INSERT INTO TNAVONLINESZAMLA (FSZAMLA, FSTATUSZ, FSZOLGALTATAS) VALUES (?, ?, ?)"),
                     {900, QStringLiteral("DONE"), QStringLiteral("PRODUCTION")}));
        // This row has no service at all. It must not be counted for the test service merely
        // because it is waiting to be sent.
        QVERIFY(exec(QStringLiteral("INSERT INTO TNAVONLINESZAMLA (FSZAMLA, FSTATUSZ) VALUES (?, ?)"),
                     {901, QStringLiteral("_CREATED")}));
        // The first is DONE and the second RECEIVED, so of two one is still under way. The numbers
        // start at 910 and those queued at 920, which keeps the groups apart.
        for (int i = 0; i < testOnly; ++i)
            QVERIFY(exec(QStringLiteral("INSERT INTO TNAVONLINESZAMLA (FSZAMLA, FSTATUSZ, FSZOLGALTATAS) VALUES (?, ?, ?)"),
                         {910 + i, i == 0 ? QStringLiteral("DONE") : QStringLiteral("RECEIVED"), QStringLiteral("TEST")}));
        // Issued in test mode, not sent yet.
        for (int i = 0; i < queuedForTest; ++i)
            QVERIFY(exec(QStringLiteral("INSERT INTO TNAVONLINESZAMLA (FSZAMLA, FSTATUSZ, FSZOLGALTATAS) VALUES (?, ?, ?)"),
                         {920 + i, QStringLiteral("_CREATED"), QStringLiteral("TEST")}));
        using Part = TB::Settings::CredentialPart;
        // The first argument chooses the service: false is the production service. An empty text
        // clears the part, so that the access is missing as a whole.
        TB::settings.setReportingCredential(false, Part::TechnicalUser, productionAccess ? QStringLiteral("eles") : QString());
        for (const Part part : {Part::Password, Part::SigningKey, Part::ExchangeKey})
            TB::settings.setReportingCredential(false, part, productionAccess ? QStringLiteral("titok-1234567890") : QString());
        QString error;
        QVERIFY2(TB::settings.saveToDB(db(), QStringLiteral("admin"), error), qPrintable(error));
        // Brings the program into the test mode after the access has been stored, and the check
        // below makes sure that the form opens with the box ticked.
        setReportingLive(false);
        auto dialog = openDialog();
        Ui::TBSettingsDlg& ui = dialog->form();
        QVERIFY(ui.cbNAVOnlineTestMode->isChecked());
        ui.cbNAVOnlineTestMode->setChecked(!leave);
        // A second edit, so that the rows which stay in the test mode have something to save too.
        ui.edEmail->setText(QStringLiteral("uj@tallowbridge.test"));
        MessageRecorder messages;
        messages.answers << (agreed ? TB::Button::Yes : TB::Button::No);
        ui.pushButtonSave->click();
        // Answering "No" is the user's own decision and must not be followed by a warning.
        QCOMPARE(refusals(messages), QStringList());
        QStringList questions;
        for (const auto& m : messages.messages)
            if (m.kind == TB::MessageKind::Question)
                questions << m.text;
        if (asked.isEmpty()) {
            QCOMPARE(questions, QStringList());
        } else {
            QCOMPARE(questions.size(), 1);
            // The beginning carries the count and the end asks for the decision. What stands
            // between them may change without touching this test.
            QVERIFY2(questions.at(0).startsWith(asked) && questions.at(0).endsWith(QLatin1String("Save the settings?")),
                     qPrintable(questions.at(0)));
        }
        // The mode changes when it was to be left and the user agreed. With "No" the live settings
        // stay in the test mode even though the box in the form is cleared.
        QCOMPARE(TB::settings.isNAVOnlineInvoiceTestMode(), !(leave && agreed));
        QStringList told;
        for (const auto& m : messages.messages)
            if (m.kind == TB::MessageKind::Information)
                told << m.text;
        if (said.isEmpty()) {
            QCOMPARE(told, QStringList());
            return;
        }
        // However many things there are to say, they come in one message, split into paragraphs by
        // blank lines.
        QCOMPARE(told.size(), 1);
        const QStringList paragraphs = told.at(0).split(QStringLiteral("\n\n"));
        QCOMPARE(paragraphs.size(), said.size());
        for (int i = 0; i < said.size(); ++i)
            QVERIFY2(paragraphs.at(i).startsWith(said.at(i)), qPrintable(told.at(0)));
    }

    // The save that leaves the production service, or gives a service another technical user
    // (or none), while invoices are under way there says how many and what becomes of them before
    // anything is saved; "Nem" saves nothing. Invoices another user reported, finished ones and
    // those of the other service do not count.
    void invoicesUnderWayBeforeTheSave_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<bool>("agreed");
        QTest::addColumn<QString>("asked"); // the start of the question; empty: none
        // The 2 are the rows 900 and 901 below: both were sent as régi to the production service
        // and are not finished.
        const QString replaced =
            QStringLiteral("Invoices under way that the tax authority's production service took from its technical user "
                           "régi: 2. They are asked about only as that user: after this save each waits for the production "
                           "service's user régi (shown in the document lists) until that user's access is entered again.");
        // The sentence about invoices not sent yet is row 902: it has no technical user so far, so
        // it will go out as the new one.
        QTest::newRow("another production user")
            << "user" << true << replaced + QStringLiteral(" Invoices not sent yet go as új.");
        QTest::newRow("another production user, no") << "user" << false << replaced;
        QTest::newRow("production user cleared") << "cleared" << true << replaced;
        // Leaving production counts by the service and not by the user, so the number is 4: rows
        // 900 and 901, the queued 902, and 904, which another user reported. Row 903 is finished
        // and 905 belongs to the test service.
        QTest::newRow("to test mode") << "test mode" << true
                                      << "Invoices issued in production mode and under way at the tax authority's production "
                                         "service (queued, sent or being processed): 4. They are reported and followed there to "
                                         "their end, as its technical user régi, also in test mode";
        QTest::newRow("another test user") << "test user" << true << QString();
        // The user stays the same, so the invoices can still be asked about, and a new password is
        // no reason for a question.
        QTest::newRow("the same user, another password") << "password" << true << QString();
    }
    void invoicesUnderWayBeforeTheSave()
    {
        QFETCH(QString, change);
        QFETCH(bool, agreed);
        QFETCH(QString, asked);
        if (!useDatabase())
            return;
        const auto done = qScopeGuard([] { setReportingLive(false); });
        setReportingLive(true);
        TB::settings.setReportingCredential(false, TB::Settings::CredentialPart::TechnicalUser, QStringLiteral("régi"));
        // Stored before the dialog opens, because the question compares the user typed in the form
        // with the one the program had until then.
        QVERIFY(storeSettings(TB::settings));
        QVERIFY(exec(QStringLiteral("DELETE FROM TNAVONLINESZAMLA")));
        // The columns are the invoice, its state, the service and the technical user who reported
        // it. Each row after the first two differs from them in one point that decides whether it
        // counts: not sent, finished, another user, the other service.
        const QList<QVariantList> rows{{900, QStringLiteral("PROCESSING"), QStringLiteral("PRODUCTION"), QStringLiteral("régi")},
                                       {901, QStringLiteral("_SENDING"), QStringLiteral("PRODUCTION"), QStringLiteral("régi")},
                                       {902, QStringLiteral("_CREATED"), QStringLiteral("PRODUCTION"), QVariant()},
                                       {903, QStringLiteral("DONE"), QStringLiteral("PRODUCTION"), QStringLiteral("régi")},
                                       {904, QStringLiteral("PROCESSING"), QStringLiteral("PRODUCTION"), QStringLiteral("más")},
                                       {905, QStringLiteral("PROCESSING"), QStringLiteral("TEST"), QStringLiteral("régi")}};
        for (const QVariantList& row : rows)
            QVERIFY(exec(QStringLiteral("INSERT INTO TNAVONLINESZAMLA (FSZAMLA, FSTATUSZ, FSZOLGALTATAS, FTECHNIKAIFELHASZNALO) "
                                        "VALUES (?, ?, ?, ?)"),
                         row));
        const QStringList propertiesBefore = propertyRows();
        auto dialog = openDialog();
        Ui::TBSettingsDlg& ui = dialog->form();
        // Without this the rows that change the user might compare with a wrong starting value and
        // ask nothing for that reason.
        QCOMPARE(ui.edNAVOnlineTechnicalUser->text(), QStringLiteral("régi"));
        if (change == QLatin1String("user"))
            ui.edNAVOnlineTechnicalUser->setText(QStringLiteral("új"));
        else if (change == QLatin1String("cleared"))
            ui.edNAVOnlineTechnicalUser->clear();
        else if (change == QLatin1String("test mode"))
            ui.cbNAVOnlineTestMode->setChecked(true);
        else if (change == QLatin1String("test user"))
            ui.edNAVOnlineTestTechnicalUser->setText(QStringLiteral("teszt"));
        else
            ui.edNAVOnlinePwdOfTechnicalUser->setText(QStringLiteral("új jelszó"));
        MessageRecorder messages;
        messages.answers << (agreed ? TB::Button::Yes : TB::Button::No);
        ui.pushButtonSave->click();
        // The question is a step of a permitted save, so no warning may come with it, whichever
        // answer is given.
        QCOMPARE(refusals(messages), QStringList());
        QStringList questions;
        for (const auto& m : messages.messages)
            if (m.kind == TB::MessageKind::Question)
                questions << m.text;
        if (asked.isEmpty()) {
            QCOMPARE(questions, QStringList());
        } else {
            QCOMPARE(questions.size(), 1);
            QVERIFY2(questions.at(0).startsWith(asked) && questions.at(0).endsWith(QLatin1String("\n\nSave the settings?")),
                     qPrintable(questions.at(0)));
        }
        // One comparison for both answers: after "Yes", and where nothing is asked, a property has
        // changed; after "No" all of them are as before.
        QCOMPARE(propertyRows() == propertiesBefore, !agreed);
    }

    // A user with the Documents right but not Admin opens Settings without the password security,
    // the tax authority's access and endpoints and the mail server.
    void administratorsOnly_data()
    {
        QTest::addColumn<QString>("rights");
        QTest::addColumn<bool>("enabled");
        QTest::newRow("administrator") << "Admin" << true;
        QTest::newRow("documents only") << "Documents" << false;
    }
    void administratorsOnly()
    {
        QFETCH(QString, rights);
        QFETCH(bool, enabled);
        if (!useDatabase())
            return;
        // The right has to be set before the dialog is built, as the form decides then which
        // fields it enables.
        actAs(QStringLiteral("clerk"), rights);
        auto dialog = openDialog();
        Ui::TBSettingsDlg& ui = dialog->form();
        // The security tab is closed off as a whole, while the tabs with the reporting and the
        // mail stay open with single fields disabled.
        QCOMPARE(ui.tabWidget->isTabEnabled(ui.tabWidget->indexOf(ui.tabSecurity)), enabled);
        QCOMPARE(ui.cboSec_Algorithm->isEnabled(), enabled);
        QCOMPARE(ui.cbNAVOnlineTestMode->isEnabled(), enabled);
        QCOMPARE(ui.edNAVOnlineProductionUrl->isEnabled(), enabled);
        // The element type is written out because the widgets are of different classes, and a
        // plain braced list of their pointers has no common type to deduce.
        for (QWidget* field : std::initializer_list<QWidget*>{ui.edNAVOnlineTechnicalUser, ui.edNAVOnlinePwdOfTechnicalUser,
                                                              ui.edNAVOnlineXMLSigningKey, ui.edNAVOnlineXMLExchangekey,
                                                              ui.ed_SMPTServer, ui.sb_SMTPPort, ui.cb_ConnectionType,
                                                              ui.ed_SMTPUsername, ui.ed_SMTPPassword, ui.ed_SMTPCopyMailTo})
            QVERIFY2(field->isEnabled() == enabled, qPrintable(field->objectName()));
        // The rest of the company's settings stay theirs.
        QVERIFY(ui.edCompanyName->isEnabled());
        // Whether mail goes out automatically stays the clerk's choice, though the server it goes
        // through does not.
        QVERIFY(ui.cb_EnableAutoMailing->isEnabled());
        // Read-only in both rows, so this does not depend on the right.
        QVERIFY(ui.edSec_PasswordHashMaxLen->isReadOnly());
    }

    // The logo is stored byte for byte; a file that is no image is refused and the old logo kept.
    void logo_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("PNG") << "logo.png" << true;
        QTest::newRow("JPEG") << "logo.jpg" << true;
        // The content decides and not the name: this file has the ending of an image and holds
        // text.
        QTest::newRow("text named .png") << "notes.png" << false;
        QTest::newRow("empty file") << "empty.bmp" << false;
        QTest::newRow("missing file") << "missing.png" << false;
    }
    void logo()
    {
        QFETCH(QString, file);
        QFETCH(bool, accepted);
        if (!useDatabase())
            return;
        QTemporaryDir dir;
        // A small picture made here saves the test from depending on an image file of its own. It
        // is written in both formats, and once more as the logo that is there first.
        QImage image(40, 20, QImage::Format_RGB32);
        image.fill(Qt::darkGreen);
        QVERIFY(image.save(dir.filePath(QStringLiteral("logo.png"))));
        QVERIFY(image.save(dir.filePath(QStringLiteral("logo.jpg"))));
        QVERIFY(image.save(dir.filePath(QStringLiteral("old.png"))));
        {
            // The block closes both files before they are used, so the text has surely reached the
            // disk. The second file is opened and left without a byte.
            QFile notes(dir.filePath(QStringLiteral("notes.png")));
            QVERIFY(notes.open(QIODevice::WriteOnly));
            notes.write("not an image\n");
            QFile empty(dir.filePath(QStringLiteral("empty.bmp")));
            QVERIFY(empty.open(QIODevice::WriteOnly));
        }
        // Returns an empty array when the file cannot be opened, and otherwise its bytes as they
        // are.
        const auto bytesOf = [&dir](const QString& name) {
            QFile f(dir.filePath(name));
            return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
        };
        auto dialog = openDialog();
        QString chosen = QStringLiteral("old.png");
        // Stands in for the file chooser. It refers to the variable and not to its value, so
        // changing the name later changes what the next click loads.
        TB::setSeam(&TB::Seams::openFile, [&](QWidget*, const QString&, const QString&) { return dir.filePath(chosen); });
        dialog->form().btnLoadLogo->click();
        dialog->form().pushButtonSave->click();
        // The stored bytes equal the file's, so the picture was not decoded and written anew. This
        // also gives the refused files below an old logo to leave in place.
        QCOMPARE(value(QStringLiteral("SELECT FSZLAEMBLEMA FROM TBEALLIT")).toByteArray(), bytesOf(QStringLiteral("old.png")));

        MessageRecorder messages;
        chosen = file;
        dialog->form().btnLoadLogo->click();
        // The refusal comes when the file is loaded, not at the save; a good image is taken
        // without a message.
        QCOMPARE(messages.messages.isEmpty(), accepted);
        // Saved after a refused file too: the attempt must not have left an empty or half-read
        // logo behind.
        dialog->form().pushButtonSave->click();
        const QByteArray expected = bytesOf(accepted ? file : QStringLiteral("old.png"));
        QCOMPARE(value(QStringLiteral("SELECT FSZLAEMBLEMA FROM TBEALLIT")).toByteArray(), expected);
        QCOMPARE(TB::settings.logo, expected);
        // One item in the picture's scene means that a new logo replaces the one shown before and
        // is not laid over it.
        QCOMPARE(dialog->form().gvLogo->scene()->items().size(), 1);

        dialog->form().btnClearLogo->click();
        dialog->form().pushButtonSave->click();
        // Clearing has to reach the database as well, so the column is read again after the save.
        QVERIFY(value(QStringLiteral("SELECT FSZLAEMBLEMA FROM TBEALLIT")).toByteArray().isEmpty());
        QVERIFY(dialog->form().gvLogo->scene()->items().isEmpty());
    }

    // Close, Escape or the window's button drop edits only after the user agreed; a dialog
    // without edits closes without a question.
    void closeAsksBeforeDiscarding_data()
    {
        QTest::addColumn<QString>("edited"); // the field typed into; empty: none
        // The answers are used up in the order of the questions. A row without edits has none, as
        // nothing may be asked.
        QTest::addColumn<QList<int>>("answers");
        QTest::addColumn<int>("questions");
        QTest::addColumn<bool>("closed");
        QTest::newRow("nothing edited") << QString() << QList<int>() << 0 << true;
        QTest::newRow("edited, kept open") << "edPhone" << QList<int>{TB::Button::No} << 1 << false;
        QTest::newRow("edited, discarded") << "edPhone" << QList<int>{TB::Button::Yes} << 1 << true;
        // A text not taken is typed work too, though the value it would change stays.
        QTest::newRow("port not taken, kept open") << "sb_SMTPPort" << QList<int>{TB::Button::No} << 1 << false;
    }
    void closeAsksBeforeDiscarding()
    {
        QFETCH(QString, edited);
        QFETCH(QList<int>, answers);
        QFETCH(int, questions);
        QFETCH(bool, closed);
        if (!useDatabase())
            return;
        const QStringList rowBefore = companyRow(true);
        auto dialog = openDialog();
        dialog->show();
        if (edited == QLatin1String("edPhone"))
            dialog->form().edPhone->setText(QStringLiteral("+36 1 999 9999"));
        // The digits of the port as filled, then a key not taken: the port's value stays.
        const QString portTyped = QString::number(dialog->form().sb_SMTPPort->value()) + QLatin1Char('x');
        // The added letter is not a digit, so a port of 25 would stand in the field as "25x". The
        // number behind it is unchanged, and comparing values alone would not notice the edit.
        if (edited == QLatin1String("sb_SMTPPort"))
            typeInto(dialog->form().sb_SMTPPort, portTyped, false, Then::Leave);
        MessageRecorder messages;
        messages.answers = answers;
        dialog->form().pushButtonClose->click();
        int asked = 0;
        for (const auto& m : messages.messages)
            asked += m.kind == TB::MessageKind::Question ? 1 : 0;
        QCOMPARE(asked, questions);
        // An agreed question closes the window and a declined one leaves it open, with the typed
        // text in place.
        QCOMPARE(dialog->isVisible(), !closed);
        // Discarding closes the dialog without filling it again, so the typed number is still in
        // the field in both edited rows.
        QCOMPARE(dialog->form().edPhone->text(),
                 edited == QLatin1String("edPhone") ? QStringLiteral("+36 1 999 9999") : TB::settings.phone);
        if (edited == QLatin1String("sb_SMTPPort") && !closed)
            QCOMPARE(dialog->form().sb_SMTPPort->text(), portTyped);
        // No answer writes anything: closing either drops the edits or goes back to them.
        QCOMPARE(companyRow(true), rowBefore);
    }

    // The key file lost on every workstation: an administrator starts afresh from the settings,
    // after a question that names what is lost; what was typed stays in the form, the passwords
    // and keys typed again are stored under the new key, and its file is the only one made. "No"
    // changes nothing; anybody else is not offered it.
    void startAfreshFromSettings_data()
    {
        QTest::addColumn<QString>("driver");
        QTest::addColumn<QString>("rights");
        QTest::addColumn<int>("answer"); // -1: not offered
        // Starting afresh is run on each driver because it rewrites the stored secrets; the two
        // rows below it concern the answer and the right, and run on SQLite.
        for (const QString& driver : TestDatabase::drivers())
            QTest::addRow("%s, administrator", qPrintable(driver)) << driver << QStringLiteral("Admin") << int(TB::Button::Yes);
        QTest::newRow("administrator says no") << QStringLiteral("QSQLITE") << QStringLiteral("Admin") << int(TB::Button::No);
        QTest::newRow("user with the documents right") << QStringLiteral("QSQLITE") << QStringLiteral("Documents") << -1;
    }
    void startAfreshFromSettings()
    {
        QFETCH(QString, driver);
        QFETCH(QString, rights);
        QFETCH(int, answer);
        if (!useDatabase(driver))
            return;
        QString error;
        // Three secrets are set here, and the question below lists four: the SMTP password comes
        // with the fixture's database.
        TB::settings.setNAVOnlineInvoicePwdTechnicalUser(QStringLiteral("régi jelszó"));
        TB::settings.setNAVOnlineInvoiceXMLSigningKey(QStringLiteral("régi aláíró"));
        TB::settings.setNAVOnlineInvoiceXMLExchangeKey(QStringLiteral("régi csere"));
        QVERIFY2(TB::settings.saveToDB(db(), QStringLiteral("admin"), error), qPrintable(error));
        // The key is noted while its file still exists, as its fingerprint is needed to delete the
        // file and later to tell the new key from it.
        const TB::DatabaseKeyRecord lost = TB::settings.secretsKey();
        QVERIFY(QFile::remove(TB::databaseKeyFile(lost.fingerprint)));
        // Without this the key would still be in memory and the secrets readable. Loading again
        // then brings the live settings to the state of a workstation without the file.
        TB::forgetDatabaseKeys();
        QVERIFY2(TB::settings.loadFromDB(db(), error), qPrintable(error));
        actAs(QStringLiteral("bea"), rights);
        // Listed after the deletion, so the lost file is not in the list and must not come back
        // either.
        const QStringList filesBefore = keyFiles();
        const QStringList propertiesBefore = propertyRows();

        auto dialog = openDialog();
        Ui::TBSettingsDlg& ui = dialog->form();
        for (QLabel* note : {ui.labelNAVOnlineSecretNote, ui.labelSmtpSecretNote})
            QVERIFY2(!note->isHidden() && note->text().contains(QStringLiteral("an administrator can start afresh")),
                     qPrintable(note->text()));
        // The button is hidden from a user without the Admin right, who reads in the notes that an
        // administrator can help; that row has nothing further to click.
        QCOMPARE(ui.pushButtonNewSecretsKey->isHidden(), answer < 0);
        if (answer < 0)
            return;
        // Typed before the new key is asked for, to see that the step neither clears the field nor
        // needs it to be empty.
        ui.ed_SMTPPassword->setText(QStringLiteral("gépelt smtp"));
        MessageRecorder messages;
        messages.answers = {answer};
        ui.pushButtonNewSecretsKey->click();
        QVERIFY(!messages.messages.isEmpty());
        const QString question = messages.messages.first().text;
        QCOMPARE(messages.messages.first().kind, TB::MessageKind::Question);
        // What is lost is listed within the sentence: a word's capital goes, an abbreviation's stays.
        for (const QString& part :
             {QStringLiteral("Lost for good, as no workstation can read them without that key file: SMTP password, password "
                             "of the technical user of the production service, XML signing key of the production service, "
                             "XML exchange key of the production service."),
              QStringLiteral("databasekey-") + lost.fingerprint + QStringLiteral(".key")})
            QVERIFY2(question.contains(part), qPrintable(part + QStringLiteral(" | ") + question));
        // After "No" there is one message, the question itself, and the button is still offered,
        // so the decision can be made later.
        if (answer == TB::Button::No) {
            QCOMPARE(messages.messages.size(), 1);
            QCOMPARE(propertyRows(), propertiesBefore);
            QCOMPARE(keyFiles(), filesBefore);
            QVERIFY(!ui.pushButtonNewSecretsKey->isHidden());
            QCOMPARE(ui.ed_SMTPPassword->text(), QStringLiteral("gépelt smtp"));
            return;
        }
        const TB::DatabaseKeyRecord made = TB::DatabaseKeyRecord::parse(
            value(QStringLiteral("SELECT FSZOVEG FROM TRENDSZERTULAJDONSAGOK WHERE FKOD = ?"), {TB::SECRETS_KEY}).toString());
        // The database has to name a key, and a new one: with the old fingerprint it would still
        // point to the lost file.
        QVERIFY(made.named() && made.fingerprint != lost.fingerprint);
        QCOMPARE(messages.messages.size(), 2);
        QCOMPARE(messages.messages.at(1).kind, TB::MessageKind::Information);
        // The information gives the full path of the new file, in the way the platform writes
        // paths, so that it can be found and copied.
        QVERIFY2(messages.messages.at(1).text.contains(QDir::toNativeSeparators(TB::databaseKeyFile(made.fingerprint))),
                 qPrintable(messages.messages.at(1).text));
        // The new name may belong anywhere among the old ones, and keyFiles returns them sorted,
        // so the expected list is sorted too.
        QStringList expectedFiles = filesBefore + QStringList{QFileInfo(TB::databaseKeyFile(made.fingerprint)).fileName()};
        expectedFiles.sort();
        QCOMPARE(keyFiles(), expectedFiles);
        QVERIFY(ui.pushButtonNewSecretsKey->isHidden());
        QVERIFY(ui.labelNAVOnlineSecretNote->isHidden() && ui.labelSmtpSecretNote->isHidden());
        QCOMPARE(ui.ed_SMTPPassword->text(), QStringLiteral("gépelt smtp"));
        // A secret that was lost and not typed again comes back empty, not as the unreadable text.
        QCOMPARE(ui.edNAVOnlinePwdOfTechnicalUser->text(), QString());

        ui.edNAVOnlinePwdOfTechnicalUser->setText(QStringLiteral("új jelszó"));
        ui.edNAVOnlineXMLSigningKey->setText(QStringLiteral("új aláíró"));
        ui.edNAVOnlineXMLExchangekey->setText(QStringLiteral("új csere"));
        ui.pushButtonSave->click();
        // Still the question and the information from before: saving the secrets under the new key
        // needs no further word.
        QCOMPARE(messages.messages.size(), 2);
        // As the next start of this workstation reads them.
        TB::forgetDatabaseKeys();
        // A fresh object has to find everything in the database and the key file; TB::settings
        // would still hold the typed texts.
        TB::Settings stored;
        QVERIFY2(stored.loadFromDB(db(), error), qPrintable(error));
        QCOMPARE(stored.secretsKey().fingerprint, made.fingerprint);
        QCOMPARE(stored.getSmtpPassword(), QStringLiteral("gépelt smtp"));
        QCOMPARE(stored.getNAVOnlineInvoicePwdTechnicalUser(), QStringLiteral("új jelszó"));
        QCOMPARE(stored.getNAVOnlineInvoiceXMLSigningKey(), QStringLiteral("új aláíró"));
        QCOMPARE(stored.getNAVOnlineInvoiceXMLExchangeKey(), QStringLiteral("új csere"));
        // Saving the secrets used the key made before and did not make another one.
        QCOMPARE(keyFiles(), expectedFiles);
    }

    // A typed secret makes no key file while the save is refused by a check, however often; the
    // save that stores it names its key, and that key's file is the only one made.
    void refusedSavesLeaveNoKeyFile_data()
    {
        QTest::addColumn<int>("refusedSaves");
        QTest::addColumn<bool>("savedAtLast");
        QTest::newRow("refused twice") << 2 << false;
        QTest::newRow("refused, then saved") << 1 << true;
    }
    void refusedSavesLeaveNoKeyFile()
    {
        QFETCH(int, refusedSaves);
        QFETCH(bool, savedAtLast);
        if (!useDatabase())
            return;
        // A database that names no key yet.
        QVERIFY(exec(QStringLiteral("UPDATE TRENDSZERTULAJDONSAGOK SET FSZOVEG = '' WHERE FKOD IN (?, ?)"),
                     {TB::SECRETS_KEY, TB::SMTP_PASWORD}));
        QString error;
        // Loads again, so that the live settings do not go on using the key whose name has just
        // been removed from the database.
        QVERIFY2(TB::settings.loadFromDB(db(), error), qPrintable(error));
        const QStringList filesBefore = keyFiles();
        auto dialog = openDialog();
        Ui::TBSettingsDlg& ui = dialog->form();
        ui.ed_SMTPPassword->setText(QStringLiteral("első jelszó"));
        // The empty postal code has nothing to do with the secret, but it stops each save after
        // the password has been typed.
        ui.edAreaCode->clear();
        MessageRecorder messages;
        // Repeated on purpose: a key made anew for each attempt would leave one more file behind
        // every time.
        for (int i = 0; i < refusedSaves; ++i)
            ui.pushButtonSave->click();
        QCOMPARE(refusals(messages).size(), refusedSaves);
        QCOMPARE(keyFiles(), filesBefore);
        // The database names no key either, so the refused saves left neither a file without a
        // name nor a name without a file.
        QCOMPARE(value(QStringLiteral("SELECT FSZOVEG FROM TRENDSZERTULAJDONSAGOK WHERE FKOD = ?"), {TB::SECRETS_KEY}).toString(),
                 QString());
        if (!savedAtLast)
            return;
        ui.edAreaCode->setText(QStringLiteral("1111"));
        ui.pushButtonSave->click();
        // The number of refusals has not grown, so the last save went through.
        QCOMPARE(refusals(messages).size(), refusedSaves);
        const TB::DatabaseKeyRecord named = TB::DatabaseKeyRecord::parse(
            value(QStringLiteral("SELECT FSZOVEG FROM TRENDSZERTULAJDONSAGOK WHERE FKOD = ?"), {TB::SECRETS_KEY}).toString());
        // Now the database names a key, and the comparison below allows the file of that key and
        // no other new one.
        QVERIFY(named.named());
        QStringList expectedFiles = filesBefore + QStringList{QFileInfo(TB::databaseKeyFile(named.fingerprint)).fileName()};
        expectedFiles.sort();
        QCOMPARE(keyFiles(), expectedFiles);
        QCOMPARE(TB::settings.getSmtpPassword(), QStringLiteral("első jelszó"));
    }

    // The SQLite database of a first start holds the forint, Hungary, the Hungarian VAT rates
    // and three payment methods, chosen in the settings: the company is saved once it is filled in.
    void freshSQLiteDatabase()
    {
        if (!useDatabase())
            return;
        QTemporaryDir folder;
        const QString fresh = folder.filePath(QStringLiteral("fresh.sqlite"));
        QVERIFY(QFile::copy(TestPaths::runtimeDir() + QStringLiteral("/data/") + TB::sqliteTemplateName(), fresh));
        // A copy takes over the permissions of the file it was made from, and the database has to
        // be writable whatever the template's are.
        QVERIFY(QFile::setPermissions(fresh, QFile::ReadOwner | QFile::WriteOwner));
        QString error;
        TB::mainDbConnection.close();
        // The main connection is opened again on the copy, so the dialog and the queries below
        // work with the first-start database and not with the shared test one.
        QVERIFY2(TB::mainDbConnection.open(QStringLiteral("QSQLITE"), QString(), 0, fresh, QString(), QString(),
                                           QStringLiteral("QtTallowbridge"), error),
                 qPrintable(error));
        // A row comes as one text with its columns joined by a bar, for example "Ft|HUF", and the
        // order is fixed by the id, so the list can be compared as a whole.
        QCOMPARE(SharedDatabases::rows(db(), QStringLiteral("SELECT FJEL, FKOD FROM TVALUTAK ORDER BY FAZONOSITO")),
                 QStringList({"Ft|HUF", "EUR|EUR", "USD|USD", "GBP|GBP", "CHF|CHF", "CZK|CZK", "PLN|PLN", "RON|RON"}));
        QCOMPARE(SharedDatabases::rows(db(), QStringLiteral("SELECT FNEV, FKOD FROM TORSZAGOK")),
                 QStringList{QStringLiteral("Magyarország|HU")});
        // The outer brackets are needed because the macro would take the commas between the braces
        // for its own arguments.
        QCOMPARE(
            SharedDatabases::rows(db(), QStringLiteral("SELECT FNEV, FFIZHAT, FSZLAFORMAT FROM TFIZMOD ORDER BY FAZONOSITO")),
            (QStringList{QStringLiteral("Átutalás|8|1005"), QStringLiteral("Készpénz|0|1006"),
                         QStringLiteral("Bankkártya|0|1005")}));
        // The code 0 marks the ordinary rates; those with an exemption code are compared
        // separately below.
        QCOMPARE(SharedDatabases::rows(
                     db(), QStringLiteral("SELECT FAFA, FMENTESSEG FROM TAFATIPUSOK WHERE FMENTESSEG = 0 ORDER BY FAFA")),
                 (QStringList{QStringLiteral("5|0"), QStringLiteral("18|0"), QStringLiteral("27|0")}));
        // A 0 % rate for each exemption case and each case outside the VAT act.
        QCOMPARE(SharedDatabases::rows(
                     db(),
                     QStringLiteral("SELECT FMENTESSEG FROM TAFATIPUSOK WHERE FMENTESSEG <> 0 AND FAFA = 0 ORDER BY FMENTESSEG")),
                 QString("1000 1001 1002 1003 1004 1005 2001 2003 2004 2005 2006").split(QLatin1Char(' ')));

        // Starts from new settings, so that no value of the database used before can fill a gap in
        // the fresh one. They must be in place before the dialog is opened.
        TB::settings = TB::Settings(&ini());
        QVERIFY2(TB::settings.loadFromDB(db(), error), qPrintable(error));
        auto dialog = openDialog();
        Ui::TBSettingsDlg& ui = dialog->form();
        QCOMPARE(ui.cboCurrency->currentText(), QStringLiteral("Ft (HUF)"));
        QCOMPARE(ui.cboCountry->currentText(), QStringLiteral("Magyarország"));
        QCOMPARE(ui.cboPaymentMethods->currentText(), QStringLiteral("Átutalás"));
        // The 8 is the deadline stored with the bank transfer, as in the row "Átutalás|8|1005"
        // above.
        QCOMPARE(ui.edPromptDays->value(), 8);
        // These fields are filled in as on a first start; the currency, the country and the
        // payment method are left as the template chose them.
        ui.edCompanyName->setText(QStringLiteral("Első Lépés Kft."));
        ui.edBankAccount->setText(QStringLiteral("11773016-11111018"));
        ui.edTaxNumber->setText(QStringLiteral("12345676-2-41"));
        ui.edAreaCode->setText(QStringLiteral("1132"));
        ui.edTown->setText(QStringLiteral("Budapest"));
        MessageRecorder messages;
        ui.pushButtonSave->click();
        QCOMPARE(refusals(messages), QStringList());
        // The company row stores the currency's id and not its code, so the expected id is looked
        // up by the code and not written down here.
        QCOMPARE(
            SharedDatabases::rows(db(), QStringLiteral("SELECT FCEGNEV, FDEFFIZMOD, FCEGORSZAGKOD, FDEFVALUTA FROM TBEALLIT")),
            QStringList{QStringLiteral("Első Lépés Kft.|Átutalás|HU|%1")
                            .arg(value(QStringLiteral("SELECT FAZONOSITO FROM TVALUTAK WHERE FKOD = ?"), {QStringLiteral("HUF")})
                                     .toInt())});
        // The dialog goes before the connection it worked with, and the connection before the
        // folder, whose removal at the end of the test would fail on Windows with the database
        // file still open.
        dialog.reset();
        TB::mainDbConnection.close();
    }
};

// The moc file included after this is needed because the class with Q_OBJECT is declared in this
// source file and not in a header.
TB_REGISTER_TEST(SettingsDialogTest)
#include "tst_SettingsDialog.moc"
