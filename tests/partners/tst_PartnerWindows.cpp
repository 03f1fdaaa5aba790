/*
 * Drives the partner windows the way a user does and compares what was stored, what the window
 * lists and what the user was told or asked. Tests of the list window open a test database, build
 * the window and click its buttons; a modal editor blocks that click, so the actions inside it are
 * handed to a ModalDriver beforehand. Tests of the editor alone put a partner into a table model
 * and call the dialog or its delegate directly. Where an editor would ask about a tax number
 * online, a CheckerStub usually answers and notes the number. MessageRecorder holds the answers
 * queued for questions and the texts shown. User, settings and name tables are globals, so they
 * are set before a window is built.
 */
#include "ModalDriver.h"
#include "TestPaths.h"
#include "TestRegistry.h"
#include "TestSupport.h"

#include "KM/PublicPlaceTypeComboBox.h"
#include "NumberTyping.h"
#include "PartnerFixtures.h"
#include "TB/foundation/ChoiceLists.h"
#include "TB/foundation/Settings.h"
#include "TB/masterdata/Boolean.h"
#include "TB/masterdata/Country.h"
#include "TB/partners/TaxNumberCheck.h"
#include "TB/partners/gui/AddressFixDialog.h"
#include "TB/partners/gui/NewPartnerFromTaxNumberWizard.h"
#include "TB/partners/gui/PartnerItemEditorDelegate.h"
#include "TB/partners/gui/PartnerItemEditorDlg.h"
#include "TB/partners/gui/PartnerItemEditorNGDlg.h"
#include "TB/partners/gui/PartnerItemListDlg.h"
#include "TB/shell/User.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTimer>
#include <QTranslator>
#include <QtTest>

using namespace PartnerFixtures;
using TB::Partner;
using TB::TaxNumberCheck;
using Row = TB::PartnerItemTableModel::Row;
using Outcome = TaxNumberCheck::Outcome;

namespace {

// Sets both user globals together, so that the id and the user object name the same person. The
// tests call it before they build a window, whose enabled buttons are then compared with these
// rights.
void actAs(const QString& rights)
{
    TB::currentUser = TB::User(QStringLiteral("anna"), QString(), QString(), rights);
    TB::currentUserId = QStringLiteral("anna");
}

// Counts the online checks of the editors it answers, and answers them as told.
struct CheckerStub
{
    // The default outcome is Valid, so tests that are not about the online check pass it without
    // further setup.
    CheckerStub(Outcome outcome = Outcome::Valid, const QString& message = QString()) : outcome(outcome), message(message) {}
    // Installs this stub as the checker of one editor. It has to happen before the first
    // validation, or the editor would use its own check.
    void answer(TB::PartnerItemEditorDlg& editor)
    {
        // The lambda holds a pointer to the stub, not a copy. Values changed after answer(), such
        // as the hook in secondOkDuringTheCheckIsIgnored(), therefore still count, and the stub
        // must live as long as the editor can run a check. That is why the tests declare it before
        // the window or dialog.
        editor.setTaxNumberChecker([this](const QString& taxNumber) {
            asked << taxNumber;
            // The hook runs after the number is noted and before the outcome is returned, so a
            // test can act while the editor is still waiting for its answer. Calling an empty
            // std::function throws, hence the test for one.
            if (during)
                during();
            return TaxNumberCheck{outcome, message};
        });
    }
    // A modal editor of the list window.
    void answer(TB::AbstractItemEditorDlg* dialog)
    {
        // The cast gives null when the dialog that opened is not the partner editor. QVERIFY then
        // returns from this helper alone; the caller goes on in a test already marked as failed.
        auto* editor = qobject_cast<TB::PartnerItemEditorDlg*>(dialog);
        QVERIFY(editor);
        answer(*editor);
    }
    Outcome outcome;
    QString message;
    // One entry for each check, in the order asked, so the size is the number of checks and the
    // entries show which tax number was sent.
    QStringList asked;
    std::function<void()> during;
};

// A partner that passes every check of the editor.
Partner validPartner()
{
    // The tax number of this partner is 12345678-2-41 and its country counts as Hungarian, so a
    // full validation ends in one online check. The currency with id 1 is just an object here;
    // tests that save to a database use the id returned by storeCurrency() instead.
    return fullPartner(QStringLiteral("Kovács János"), QStringLiteral("Budapest"),
                       TB::Currency(1, QStringLiteral("Ft"), QStringLiteral("HUF")));
}

// The partner editor shown on a valid partner of 12,5 % discount, 15 days' deadline and 2 copies,
// as the partner list opens it.
struct ShownPartnerEditor
{
    // Both choice lists stay empty, which is enough for the number rows these tests type into. The
    // delegate gets the dialog as its parent because a view does not take ownership of its
    // delegate; the dialog deletes it.
    ShownPartnerEditor() : partner(numbered()), model(&partner, &currencies)
    {
        checker.answer(dialog);
        dialog.setModel(&model);
        dialog.tviewItemEditor->setItemDelegate(new TB::PartnerItemEditorDelegate(&countries, &currencies, &dialog));
        dialog.show();
    }
    // Static, since it runs in the initialiser list before the object is complete. The three
    // numbers are what typedNumbersKeptOrRefused_data() expects to find again after a refused
    // text: 12.5, 15 and 2.
    static Partner numbered()
    {
        Partner partner = validPartner();
        partner.setDiscount(12.5);
        partner.setPaymentDeadline(15);
        partner.setCopies(2);
        return partner;
    }
    // The order of the members matters: they are built from top to bottom and destroyed in
    // reverse. The model points to the partner and the currencies, and the dialog uses the model
    // and the checker, so the dialog has to stay last and is the first to go.
    CheckerStub checker;
    TB::CountryList countries;
    TB::CurrencyList currencies;
    Partner partner;
    TB::PartnerItemTableModel model;
    TB::PartnerItemEditorDlg dialog;
};

// Clicks the middle of the first column's cell. visualRect() is in viewport coordinates, so the
// click goes to the viewport too. The view must be laid out for the rectangle to be usable, which
// is why callers wait until the window is exposed.
void clickRow(TB::AbstractItemListDlg& window, int row)
{
    QTableView* view = window.tviewItemList;
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(view->model()->index(row, 0)).center());
}

// Opens the cell editor of every row in turn and leaves each as it was; moving on commits it.
void openEveryCell(TB::AbstractItemEditorDlg* dialog)
{
    QAbstractItemModel* model = dialog->tviewItemEditor->model();
    // Nothing moves on from the last row, so its cell editor is still open when the caller presses
    // OK.
    for (int row = 0; row < model->rowCount(); ++row) {
        dialog->tviewItemEditor->setCurrentIndex(model->index(row, 0));
        // indexWidget() is null when no editor is open at that index, so this also proves that
        // becoming the current cell is enough to open one. The row number in the message tells
        // which row failed.
        QVERIFY2(dialog->tviewItemEditor->indexWidget(model->index(row, 0)), qPrintable(QString::number(row)));
    }
}

} // namespace

// Qt Test runs a slot named name_data() before name() and then calls name() once for each row it
// filled in. init() and cleanup() surround each of these calls, so no row sees the globals changed
// by the one before.
class PartnerWindowsTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // resetGlobals() comes first so that it cannot undo the lines after it. The document right set
    // last lets the windows edit; listWindow() replaces it with other rights.
    void init()
    {
        resetGlobals();
        TB::initPartnerTypeNames();
        TB::initUserRightNames();
        TB::NotificationList::init();
        actAs(TB::User::RIGHT_DOCUMENTS);
    }
    // Qt Test calls this after a failed test as well, so the user and the settings changed by a
    // test do not reach the next one.
    void cleanup()
    {
        TB::currentUser = TB::User();
        TB::currentUserId = QString();
        resetGlobals();
    }

    // The checks in their order; the first that fails names the problem. Only a Hungarian tax
    // number of the right form is asked online, and only when everything else passed.
    void validation_data()
    {
        // Row, value and role make up one setData() call on an otherwise valid partner, so each
        // case differs from a passing one in a single field. An empty message means that the
        // partner passes; onlineChecks is 0 or 1.
        QTest::addColumn<int>("row");
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<int>("role");
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("onlineChecks");
        const int edit = Qt::EditRole;
        const int code = Qt::UserRole;
        // Writes the name the partner already has, so this is the unchanged partner and the base
        // for the other cases.
        QTest::newRow("valid") << int(Row::NameRow) << QVariant(QStringLiteral("Kovács János")) << edit << QString() << 1;
        QTest::newRow("empty name") << int(Row::NameRow) << QVariant(QString()) << edit
                                    << QStringLiteral("Name of the partner can not be empty!") << 0;
        // The name is refused when it is empty, but a single space passes, unlike country, area
        // code, town and public place, where blanks count as empty.
        QTest::newRow("blank name passes") << int(Row::NameRow) << QVariant(QStringLiteral(" ")) << edit << QString() << 1;
        // The country row takes its name through the display role and its ISO code through the
        // user role, so the two can be broken separately and have messages of their own.
        QTest::newRow("blank country") << int(Row::CountryRow) << QVariant(QStringLiteral("  ")) << int(Qt::DisplayRole)
                                       << QStringLiteral("Country can not be empty!") << 0;
        QTest::newRow("no country code") << int(Row::CountryRow) << QVariant(QString()) << code
                                         << QStringLiteral("Country ISO code can not be empty!") << 0;
        QTest::newRow("blank area code") << int(Row::AreaCodeRow) << QVariant(QStringLiteral(" ")) << edit
                                         << QStringLiteral("Area code can not be empty!") << 0;
        // Tries the length from both sides: two characters are too few and eleven too many, while
        // the three of "105" further down pass and go on to the online check.
        QTest::newRow("area code of two") << int(Row::AreaCodeRow) << QVariant(QStringLiteral("12")) << edit
                                          << QStringLiteral("Invalid area code format!") << 0;
        QTest::newRow("area code of eleven") << int(Row::AreaCodeRow) << QVariant(QStringLiteral("12345678901")) << edit
                                             << QStringLiteral("Invalid area code format!") << 0;
        QTest::newRow("area code in lower case") << int(Row::AreaCodeRow) << QVariant(QStringLiteral("ab 12")) << edit
                                                 << QStringLiteral("Invalid area code format!") << 0;
        QTest::newRow("area code of three") << int(Row::AreaCodeRow) << QVariant(QStringLiteral("105")) << edit << QString() << 1;
        QTest::newRow("blank town") << int(Row::TownRow) << QVariant(QStringLiteral(" ")) << edit
                                    << QStringLiteral("Name of the town can not be empty!") << 0;
        QTest::newRow("blank public place") << int(Row::PublicPlaceNameRow) << QVariant(QStringLiteral("\t")) << edit
                                            << QStringLiteral("Name of the public place can not be empty!") << 0;
        QTest::newRow("blank public place type") << int(Row::PublicPlaceTypeRow) << QVariant(QStringLiteral(" ")) << edit
                                                 << QStringLiteral("Type of the public place can not be empty!") << 0;
        // The same kind of digits pass or fail by their grouping: sixteen in one run are refused,
        // two groups of eight joined by a hyphen pass, and so does an empty account.
        QTest::newRow("bank account of sixteen digits")
            << int(Row::BankAccountRow) << QVariant(QStringLiteral("1177301611111018")) << edit
            << QStringLiteral("Format of the bank account is invalid (you can leave it empty)!") << 0;
        QTest::newRow("bank account of two groups")
            << int(Row::BankAccountRow) << QVariant(QStringLiteral("11773016-11111018")) << edit << QString() << 1;
        QTest::newRow("no bank account") << int(Row::BankAccountRow) << QVariant(QString()) << edit << QString() << 1;
        // Seven digits stand before the first hyphen where eight are needed. The format is checked
        // before anything is sent, so no online check is counted.
        QTest::newRow("tax number of seven digits")
            << int(Row::TaxNumberRow) << QVariant(QStringLiteral("1234567-2-41")) << edit
            << QStringLiteral("The format of Hungarian tax-number is invalid (you can leave it empty)!") << 0;
        // The tax number stays 12345678-2-41 and just the country code changes. With AT it is
        // foreign and is not asked online. The next two cases show that the code is compared
        // exactly: "hu" and " HU" do not count as Hungarian either, yet the partner passes.
        QTest::newRow("foreign tax number") << int(Row::CountryRow) << QVariant(QStringLiteral("AT")) << code << QString() << 0;
        QTest::newRow("country code in lower case")
            << int(Row::CountryRow) << QVariant(QStringLiteral("hu")) << code << QString() << 0;
        QTest::newRow("country code with a blank")
            << int(Row::CountryRow) << QVariant(QStringLiteral(" HU")) << code << QString() << 0;
        QTest::newRow("no tax number") << int(Row::TaxNumberRow) << QVariant(QString()) << edit << QString() << 0;
        // The values 2 and 3 are ids in the currency list that validation() builds: 2 has no
        // symbol and 3 has a code of two letters. Both are treated as if no currency were set.
        QTest::newRow("currency without symbol")
            << int(Row::CurrencyRow) << QVariant(2) << edit << QStringLiteral("The default currency of partner is not set!") << 0;
        QTest::newRow("currency code of two")
            << int(Row::CurrencyRow) << QVariant(3) << edit << QStringLiteral("The default currency of partner is not set!") << 0;
        // One character over the limit: 201 for a name of at most 200, and below 101 for a door of
        // at most 100.
        QTest::newRow("name longer than its column") << int(Row::NameRow) << QVariant(QString(201, QLatin1Char('N'))) << edit
                                                     << QStringLiteral("Name can be at most 200 characters long!") << 0;
        QTest::newRow("door longer than its column") << int(Row::DoorRow) << QVariant(QString(101, QLatin1Char('7'))) << edit
                                                     << QStringLiteral("Door can be at most 100 characters long!") << 0;
    }
    // Breaks one field through the model, then calls validate() directly, so no window is shown
    // and nothing is stored.
    void validation()
    {
        QFETCH(int, row);
        QFETCH(QVariant, value);
        QFETCH(int, role);
        QFETCH(QString, message);
        QFETCH(int, onlineChecks);
        CheckerStub checker;
        Partner partner = validPartner();
        TB::CurrencyList currencies;
        // Id 1 repeats the currency of validPartner(), so cases that leave the currency alone find
        // a complete one. The other two entries are incomplete on purpose, for the two currency
        // cases.
        currencies << TB::Currency(1, QStringLiteral("Ft"), QStringLiteral("HUF"))
                   << TB::Currency(2, QString(), QStringLiteral("EUR"))
                   << TB::Currency(3, QStringLiteral("$"), QStringLiteral("US"));
        TB::PartnerItemTableModel model(&partner, &currencies);
        // The model has to take even a wrong value; refusing it is the work of the dialog's
        // validate(), which is what this test is about.
        QVERIFY(model.setData(model.index(row, 0), value, role));
        TB::PartnerItemEditorDlg dialog;
        checker.answer(dialog);
        dialog.setModel(&model);
        QString error;
        // The result and the text must agree: true goes with an empty error, false with the
        // message of the check that failed.
        QCOMPARE(dialog.validate(error), message.isEmpty());
        QCOMPARE(error, message);
        QCOMPARE(checker.asked.size(), onlineChecks);
        // Without this condition at(0) would read from an empty list in the cases that ask nothing
        // online.
        if (onlineChecks)
            QCOMPARE(checker.asked.at(0), QStringLiteral("12345678-2-41"));
    }

    // What the online check answers decides whether the partner is stored; a failed or stopped
    // check never stores it, and an unavailable one asks first. Before the company's settings
    // are filled in the program's own check cannot ask the tax authority: it asks the user.
    void onlineCheck_data()
    {
        QTest::addColumn<int>("outcome");     // of the stand-in check; -1: the program's own
        QTest::addColumn<QString>("company"); // what the company's settings hold
        // 0 means that no question is expected; onlineCheck() then queues no answer.
        QTest::addColumn<int>("answer");      // to the question, when one is asked
        QTest::addColumn<bool>("saved");
        // Each expected message in the order shown, written as its title, a colon and its text.
        QTest::addColumn<QStringList>("messages");
        const int yes = TB::Button::Yes;
        const int no = TB::Button::No;
        QTest::newRow("valid") << int(Outcome::Valid) << "" << 0 << true << QStringList();
        QTest::newRow("unknown to the authority") << int(Outcome::Invalid) << "" << 0 << false
                                                  << QStringList{"Invalid input data: This Hungarian tax-number does not exist!"};
        QTest::newRow("stopped")
            << int(Outcome::Cancelled) << "" << 0 << false
            << QStringList{"Invalid input data: The online check of the tax number was stopped; the partner has not been saved."};
        QTest::newRow("no network, saved anyway") << int(Outcome::Unavailable) << "" << yes << true
                                                  << QStringList{"Question: The tax number could not be checked online:\nNo "
                                                                 "network.\n\nDo you want to save the partner anyway?"};
        // Two messages in this order: the question, and after "No" the notice that the partner was
        // not saved.
        QTest::newRow("no network, not saved")
            << int(Outcome::Unavailable) << "" << no << false
            << QStringList{"Question: The tax number could not be checked online:\nNo network.\n\nDo you want to save the "
                           "partner anyway?",
                           "Invalid input data: The partner has not been saved: its tax number has not been checked."};
        // With -1 the stub is not installed and the program's own check runs. The company column
        // is empty, so the access data are not set and the check ends in the question.
        QTest::newRow("settings not filled in, saved anyway")
            << -1 << "" << yes << true
            << QStringList{"Question: The tax number could not be checked online:\nthe access to the tax authority's test "
                           "service is not set (Settings, tab \"NAV Online Invoice\", column \"Test service\").\n\nDo you want "
                           "to save the partner "
                           "anyway?"};
        // "access" fills in the access data, so the check gets one step further and stops at the
        // company's own tax number, which gives a different question from the case above.
        QTest::newRow("no company tax number, not saved")
            << -1 << "access" << no << false
            << QStringList{"Question: The tax number could not be checked online:\nthe company's own tax number is not set, "
                           "or does not begin with an eight-digit taxpayer id (Settings, tab \"Company details\")."
                           "\n\nDo you want to save the partner anyway?",
                           "Invalid input data: The partner has not been saved: its tax number has not been checked."};
    }
    void onlineCheck()
    {
        QFETCH(int, outcome);
        QFETCH(QString, company);
        QFETCH(int, answer);
        QFETCH(bool, saved);
        QFETCH(QStringList, messages);
        TB_TEST_DATABASE(db, QStringLiteral("QSQLITE"), Current);
        // Stores the technical user for both values of the test flag, so the access is no longer
        // the obstacle whichever service the check would use.
        if (company == QLatin1String("access")) {
            TB::settings.initPropertyCatalogue();
            for (const bool test : {false, true})
                TB::settings.setReportingCredential(test, TB::Settings::CredentialPart::TechnicalUser,
                                                    QStringLiteral("technikus"));
        }
        const bool stubbed = outcome >= 0;
        const TB::Currency huf = storeCurrency(QStringLiteral("Ft"), QStringLiteral("HUF"));
        // "No network." is also handed to the stub for Valid and Cancelled, whose expected
        // messages do not contain it: the editor has to show the checker's text for Invalid and
        // Unavailable alone.
        const QString authorityMessage = outcome == int(Outcome::Invalid)
                                             ? QStringLiteral("This Hungarian tax-number does not exist!")
                                             : QStringLiteral("No network.");
        // For -1 the cast gives no real outcome. That value is not used, because the stub is then
        // not installed in the editor.
        CheckerStub checker(Outcome(outcome), authorityMessage);
        MessageRecorder recorder;
        if (answer)
            recorder.answers << answer;

        TB::PartnerItemListDlg window;
        QSignalSpy added(&window, &TB::AbstractItemListDlg::itemAdded);
        // The driver has to be in place before the click on New, since the click does not return
        // while the modal editor is open. The callback runs inside that time and works on the open
        // dialog.
        ModalDriver driver([&](TB::AbstractItemEditorDlg* dialog) {
            if (stubbed)
                checker.answer(dialog);
            // The country is not filled in. A save with an empty country would be refused and a
            // foreign one would not be checked online, so the cases also rely on a new partner
            // starting as Hungarian.
            const Partner wanted = validPartner();
            setField(dialog, Row::NameRow, wanted.getName());
            setField(dialog, Row::AreaCodeRow, wanted.getPostalCode());
            setField(dialog, Row::TownRow, wanted.getCity());
            setField(dialog, Row::PublicPlaceNameRow, wanted.getPublicPlaceName());
            setField(dialog, Row::PublicPlaceTypeRow, wanted.getPublicPlaceType());
            setField(dialog, Row::TaxNumberRow, wanted.getTaxNumber());
            // The currency row takes an id, here that of the currency just stored, not the id 1
            // that validPartner() carries.
            setField(dialog, Row::CurrencyRow, huf.getId());
            pressOk(dialog);
        });
        window.btnNew->click();
        QCOMPARE(driver.shown, 1);
        // Database, signal and the window's own list have to agree: one of each after a save, none
        // after a refusal.
        QCOMPARE(partnerRows(), saved ? 1 : 0);
        QCOMPARE(added.count(), saved ? 1 : 0);
        QCOMPARE(window.items().size(), saved ? 1 : 0);
        QStringList shown;
        for (const auto& m : recorder.messages)
            shown << m.title + QStringLiteral(": ") + m.text;
        QCOMPARE(shown, messages);
        // A partner not stored is a refusal, never the box of a failure.
        for (const auto& m : recorder.messages)
            QVERIFY2(m.kind == TB::MessageKind::Question || m.kind == TB::MessageKind::Warning, qPrintable(m.text));
        // Exactly one entry, with the number typed into the form. In the cases with the program's
        // own check the stub was not installed, so its list stays empty.
        QCOMPARE(checker.asked, stubbed ? QStringList{QStringLiteral("12345678-2-41")} : QStringList());
    }

    // While the check runs the editor takes no input, and a second OK does not start another.
    void secondOkDuringTheCheckIsIgnored()
    {
        CheckerStub checker(Outcome::Valid);
        Partner partner = validPartner();
        TB::CurrencyList currencies;
        TB::PartnerItemTableModel model(&partner, &currencies);
        TB::PartnerItemEditorDlg dialog;
        checker.answer(dialog);
        dialog.setModel(&model);
        dialog.show();
        // Starts as true, so the later check also fails if the hook did not run at all.
        bool enabledDuringCheck = true;
        // Tries the second OK in two ways. A click on a button of a disabled dialog does nothing
        // by itself, but a direct accept() gets past that, so the editor has to refuse it on its
        // own. If it did not, the nested check would call this hook again without end.
        checker.during = [&]() {
            enabledDuringCheck = dialog.isEnabled();
            dialog.buttonBox->button(QDialogButtonBox::Ok)->click();
            dialog.accept();
        };
        dialog.accept();
        QCOMPARE(checker.asked.size(), 1);
        QVERIFY(!enabledDuringCheck);
        // The dialog must take input again once the check is over, or an editor that stays open
        // could not be used.
        QVERIFY(dialog.isEnabled());
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
    }

    // Opening a stored partner and pressing OK without a change leaves every column as it was,
    // also values the editors cannot show as stored.
    void openAndSaveWithoutEdits_data() { addDriverRows(); }
    // Opens each cell and saves, then compares the whole database row with the one read before.
    // Each odd value below is one that would change if an editor wrote back what it shows instead
    // of leaving an untouched field alone.
    void openAndSaveWithoutEdits()
    {
        QFETCH(QString, driver);
        TB_TEST_DATABASE(db, driver, Current);
        CheckerStub checker;
        // The stored country has the code HU under another name than the partner's "Hungary", so a
        // country editor that matched by code and wrote its own entry back would change the
        // partner's text.
        TB::Country hungary(-1, QStringLiteral("Magyarország"), QStringLiteral("HU"));
        QString error;
        QVERIFY2(hungary.saveToDB(mainDb(), QStringLiteral("test"), error), qPrintable(error));
        Partner odd = fullPartner(QStringLiteral("Kovács János"), QStringLiteral("Budapest"),
                                  storeCurrency(QStringLiteral("Ft"), QStringLiteral("HUF")));
        odd.setCountry(QStringLiteral("Hungary"));         // another name for the same code
        // The deadline editor ends at 365, so writing back its limit would turn 400 into 365.
        odd.setPaymentDeadline(400);                       // beyond the spin box
        // The discount editor shows two decimals, so writing back its text would lose the third.
        odd.setDiscount(12.345);                           // more decimals than shown
        // 5 is 4 + 1. The list offers the bits 1 and 2, so rebuilding the value from its two boxes
        // alone would give 1 and lose the 4.
        odd.setNotifications(5);                           // a kind this program does not know
        odd.setPublicPlaceType(QStringLiteral("dűlősor")); // not on the list
        odd.setType(7);                                    // a type without text
        odd.setElectronicDataService(false);
        const Partner stored = storedPartner(odd);
        const QMap<QString, QVariant> before = storedRow(stored.getId());
        // Two empty maps would compare as equal later on, so the row must be known to exist before
        // the editor opens.
        QVERIFY(!before.isEmpty());

        TB::PartnerItemListDlg window;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QSignalSpy changed(&window, &TB::AbstractItemListDlg::itemChanged);
        ModalDriver modal([&checker](TB::AbstractItemEditorDlg* dialog) {
            checker.answer(dialog);
            openEveryCell(dialog);
            pressOk(dialog);
        });
        clickRow(window, 0);
        window.btnEdit->click();
        QCOMPARE(modal.shown, 1);
        // Pressing OK saves and reports a change even when no field was edited, so the stored
        // values below come from a real save and not from a skipped one.
        QCOMPARE(changed.count(), 1);
        QCOMPARE(storedRow(stored.getId()), before);
        QCOMPARE(fields(window.items().at(0)), fields(stored));
    }

    // Typed work in the partner editor is dropped only after the user agreed, however the editor is
    // closed without saving: "No" keeps it open as it was, "Yes" closes it and saves nothing; an
    // editor whose fields are as they were shown closes without a question.
    void closingAsksBeforeDroppingTypedWork_data()
    {
        // Three ways of closing with three cases each, and two more for text typed into a cell
        // that is still open.
        QTest::addColumn<QString>("how");
        QTest::addColumn<QString>("typedInto"); // "field": a field changed; "cell": the open cell only
        QTest::addColumn<int>("answer");
        for (const char* how : {"Cancel", "Escape", "close button"}) {
            QTest::addRow("%s, typed, No", how) << QString::fromLatin1(how) << "field" << int(TB::Button::No);
            QTest::addRow("%s, typed, Yes", how) << QString::fromLatin1(how) << "field" << int(TB::Button::Yes);
            // The answer is "No" here on purpose. If a question were asked without need, "No"
            // would keep the editor open and the test would notice.
            QTest::addRow("%s, nothing typed", how) << QString::fromLatin1(how) << QString() << int(TB::Button::No);
        }
        // Escape in an open cell only leaves the cell, as in every table.
        QTest::newRow("Cancel, typed in the open cell, No") << "Cancel"
                                                            << "cell" << int(TB::Button::No);
        QTest::newRow("close button, typed in the open cell, Yes") << "close button"
                                                                   << "cell" << int(TB::Button::Yes);
    }
    void closingAsksBeforeDroppingTypedWork()
    {
        QFETCH(QString, how);
        QFETCH(QString, typedInto);
        QFETCH(int, answer);
        const bool typed = !typedInto.isEmpty();
        TB_TEST_DATABASE(db, QStringLiteral("QSQLITE"), Current);
        CheckerStub checker;
        const Partner stored = storedPartner(fullPartner(QStringLiteral("Kovács János"), QStringLiteral("Budapest"),
                                                         storeCurrency(QStringLiteral("Ft"), QStringLiteral("HUF"))));
        const QMap<QString, QVariant> before = storedRow(stored.getId());
        QVERIFY(!before.isEmpty());
        TB::PartnerItemListDlg window;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        MessageRecorder messages;
        bool openAfter = false;
        QString nameAfter;
        // Runs while the editor is open: types, queues the answer, closes, then notes what is
        // left. The notes are compared after the click has returned, because the dialog exists
        // just for the duration of the click.
        ModalDriver modal([&](TB::AbstractItemEditorDlg* dialog) {
            checker.answer(dialog);
            QAbstractItemModel* model = dialog->tviewItemEditor->model();
            const QModelIndex name = model->index(Row::NameRow, 0);
            QLineEdit* cell = nullptr;
            if (typedInto == QLatin1String("field")) {
                setField(dialog, Row::NameRow, QStringLiteral("Kovács Jánosné"));
            } else if (typedInto == QLatin1String("cell")) {
                // Makes the name cell current, which opens its editor, and types into that line
                // edit without leaving it. The new name is then in the widget and not yet
                // committed, so asking the model alone would miss it.
                dialog->tviewItemEditor->setCurrentIndex(name);
                cell = qobject_cast<QLineEdit*>(dialog->tviewItemEditor->indexWidget(name));
                QVERIFY(cell);
                cell->setText(QStringLiteral("Kovács Jánosné"));
            }
            // Queued before closing, because the question comes up inside the click, key press or
            // close() that follows.
            messages.answers << answer;
            if (how == QLatin1String("Cancel"))
                dialog->buttonBox->button(QDialogButtonBox::Cancel)->click();
            else if (how == QLatin1String("Escape"))
                QTest::keyClick(dialog, Qt::Key_Escape);
            else
                dialog->close();
            openAfter = dialog->isVisible();
            // After "No" the text has to be where it was typed, so it is read from the open cell
            // in that case and from the model otherwise.
            nameAfter = cell ? cell->text() : model->data(name, Qt::EditRole).toString();
        });
        clickRow(window, 0);
        window.btnEdit->click();
        QCOMPARE(modal.shown, 1);
        const QStringList asked = typed ? QStringList{QStringLiteral("\"Partner editor\" has changes that are not saved. "
                                                                     "Close the window and discard them?")}
                                        : QStringList();
        QStringList questions;
        // Compares questions alone, so that messages of other kinds do not disturb the comparison.
        for (const auto& m : std::as_const(messages.messages))
            if (m.kind == TB::MessageKind::Question)
                questions << m.text;
        QCOMPARE(questions, asked);
        // The editor stays open in one case: something was typed and the answer was "No".
        QCOMPARE(openAfter, typed && answer == int(TB::Button::No));
        if (openAfter)
            QCOMPARE(nameAfter, QStringLiteral("Kovács Jánosné"));
        // Neither answer may save, so the database row and the entry in the window's list have to
        // be as before.
        QCOMPARE(storedRow(stored.getId()), before);
        QCOMPARE(window.items().at(0).getName(), stored.getName());
    }

    // After a sort, Edit edits the partner the user selected, not whoever moved into its row.
    void editAfterSortEditsTheSelectedPartner_data()
    {
        // clicked is the row before the descending sort; -1 clicks nothing, and then no editor
        // should open.
        QTest::addColumn<int>("clicked");
        QTest::addColumn<QString>("edited");
        QTest::newRow("first row") << 0 << QStringLiteral("Ábel Kft");
        QTest::newRow("last row") << 2 << QStringLiteral("Zsolt Bt");
        QTest::newRow("none") << -1 << QString();
    }
    void editAfterSortEditsTheSelectedPartner()
    {
        QFETCH(int, clicked);
        QFETCH(QString, edited);
        TB_TEST_DATABASE(db, QStringLiteral("QSQLITE"), Current);
        // Stored out of order, so that the ascending order seen afterwards comes from the window.
        // "Ábel Kft" has to come first although Á has a higher code point than Z, so a plain
        // comparison of code points would not do.
        for (const char* name : {"Zsolt Bt", "Ábel Kft", "Csaba Zrt"})
            storedPartner(named(QString::fromUtf8(name)));
        TB::PartnerItemListDlg window;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QCOMPARE(names(window.items()), QStringList({"Ábel Kft", "Csaba Zrt", "Zsolt Bt"}));
        if (clicked >= 0)
            clickRow(window, clicked);
        // Turns the list round: "Ábel Kft", clicked in row 0, moves to row 2 and "Zsolt Bt" takes
        // row 0. An editor that went by the remembered row number would now open the wrong
        // partner.
        window.tviewItemList->sortByColumn(0, Qt::DescendingOrder);
        QCOMPARE(names(window.items()), QStringList({"Zsolt Bt", "Csaba Zrt", "Ábel Kft"}));
        QString shown;
        ModalDriver modal([&](TB::AbstractItemEditorDlg* dialog) {
            shown = dialog->tviewItemEditor->model()->index(Row::NameRow, 0).data().toString();
        });
        window.btnEdit->click();
        QCOMPARE(shown, edited);
        // Without a selection no editor opens, shown stays empty and so equals the empty name
        // expected.
        QCOMPARE(modal.shown, clicked >= 0 ? 1 : 0);
        // A refresh forgets the row.
        window.btnRefresh->click();
        window.btnEdit->click();
        // The count has not risen, so the second click on Edit opened nothing: the selection was
        // dropped by the refresh.
        QCOMPARE(modal.shown, clicked >= 0 ? 1 : 0);
    }

    // Document and maintenance rights each allow editing on their own; the query right does not.
    void listWindow_data()
    {
        QTest::addColumn<QString>("rights");
        QTest::addColumn<bool>("editable");
        QTest::newRow("documents") << TB::User::RIGHT_DOCUMENTS << true;
        QTest::newRow("maintenance") << TB::User::RIGHT_MAINTENANCE << true;
        QTest::newRow("query only") << TB::User::RIGHT_QUERY << false;
    }
    void listWindow()
    {
        QFETCH(QString, rights);
        QFETCH(bool, editable);
        TB_TEST_DATABASE(db, QStringLiteral("QSQLITE"), Current);
        // Replaces the rights given by init() before the window is built.
        actAs(rights);
        TB::PartnerItemListDlg window;
        QCOMPARE(window.windowTitle(), QStringLiteral("Partner list"));
        QCOMPARE(window.isEditable(), editable);
        QCOMPARE(window.btnNew->isEnabled(), editable);
        // The wizard button sits right after New.
        QCOMPARE(window.buttonFrameLayout->indexOf(window.taxNumberButton()), 1);
        QCOMPARE(window.taxNumberButton()->text(), QStringLiteral("By new taxnumber"));
        // Checked for each kind of right, so the wizard can be opened even by a user who may only
        // query.
        QVERIFY(window.taxNumberButton()->isEnabled());
        TB::PartnerItemEditorDlg editor;
        // The editor follows the rights as well: without them its OK button is disabled, so
        // nothing can be saved from it.
        QCOMPARE(editor.buttonBox->button(QDialogButtonBox::Ok)->isEnabled(), editable);
        QCOMPARE(editor.size(), QSize(800, 650));
    }

    // Two partners of the same name added in the window stay two rows.
    void twoPartnersOfTheSameName()
    {
        TB_TEST_DATABASE(db, QStringLiteral("QSQLITE"), Current);
        CheckerStub checker;
        const TB::Currency huf = storeCurrency(QStringLiteral("Ft"), QStringLiteral("HUF"));
        TB::PartnerItemListDlg window;
        // The callback below captures this by reference. Changing it between the two clicks gives
        // the second partner another town while its name stays the same.
        QString town = QStringLiteral("Szeged");
        ModalDriver driver([&](TB::AbstractItemEditorDlg* dialog) {
            checker.answer(dialog);
            const Partner wanted = validPartner();
            setField(dialog, Row::NameRow, QStringLiteral("Kovács János"));
            setField(dialog, Row::AreaCodeRow, wanted.getPostalCode());
            setField(dialog, Row::TownRow, town);
            setField(dialog, Row::PublicPlaceNameRow, wanted.getPublicPlaceName());
            setField(dialog, Row::PublicPlaceTypeRow, wanted.getPublicPlaceType());
            // The tax number is left empty, so these partners are saved without an online check.
            setField(dialog, Row::CurrencyRow, huf.getId());
            pressOk(dialog);
        });
        window.btnNew->click();
        town = QStringLiteral("Pécs");
        window.btnNew->click();
        QCOMPARE(partnerRows(), 2);
        QCOMPARE(window.items().size(), 2);
        // Different ids show that the second save added a row of its own; the row read below by
        // the first id still holds Szeged, so it was not overwritten.
        QVERIFY(window.items().at(0).getId() != window.items().at(1).getId());
        QCOMPARE(window.items().at(0).getCity(), QStringLiteral("Szeged"));
        QCOMPARE(window.items().at(1).getCity(), QStringLiteral("Pécs"));
        QCOMPARE(storedRow(window.items().at(0).getId()).value("FTELEPULES").toString(), QStringLiteral("Szeged"));
    }

    // A new partner starts in the company's currency, so the form can be saved without a
    // currency the user never chose; without a company currency it starts without one.
    void newPartnerTakesTheCompanyCurrency_data()
    {
        QTest::addColumn<bool>("companyHasCurrency");
        QTest::newRow("company currency set") << true;
        QTest::newRow("no company currency") << false;
    }
    void newPartnerTakesTheCompanyCurrency()
    {
        QFETCH(bool, companyHasCurrency);
        TB_TEST_DATABASE(db, QStringLiteral("QSQLITE"), Current);
        CheckerStub checker;
        const TB::Currency huf = storeCurrency(QStringLiteral("Ft"), QStringLiteral("HUF"));
        // The company record may hold the id alone: symbol and code come from the currencies.
        TB::settings.defaultCurrency = companyHasCurrency ? TB::Currency(huf.getId(), QString(), QString()) : TB::Currency();
        TB::PartnerItemListDlg window;
        // Leaves out the currency row on purpose. The save can succeed only if the editor took a
        // currency by itself.
        ModalDriver driver([&](TB::AbstractItemEditorDlg* dialog) {
            checker.answer(dialog);
            const Partner wanted = validPartner();
            setField(dialog, Row::NameRow, QStringLiteral("Kovács János"));
            setField(dialog, Row::AreaCodeRow, wanted.getPostalCode());
            setField(dialog, Row::TownRow, wanted.getCity());
            setField(dialog, Row::PublicPlaceNameRow, wanted.getPublicPlaceName());
            setField(dialog, Row::PublicPlaceTypeRow, wanted.getPublicPlaceType());
            pressOk(dialog);
            // A refused OK leaves the editor open, and the click on New could not return while it
            // is. Rejecting it ends the modal loop.
            if (dialog->isVisible())
                dialog->reject();
        });
        MessageRecorder messages;
        window.btnNew->click();
        QCOMPARE(partnerRows(), companyHasCurrency ? 1 : 0);
        if (!companyHasCurrency) {
            QVERIFY2(messages.contains(QStringLiteral("The default currency of partner is not set!")),
                     qPrintable(messages.all()));
            // Nothing was stored, so the list is empty and the reads below would go past its end.
            return;
        }
        const Partner& stored = window.items().at(0);
        QCOMPARE(stored.getDefaultCurrencyId(), huf.getId());
        // The settings held just the id, so HUF shows that the currency was completed from the
        // stored ones.
        QCOMPARE(stored.getDefaultCurrency().code(), QStringLiteral("HUF"));
        QCOMPARE(storedRow(stored.getId()).value("FDEFVALUTA").toInt(), huf.getId());
    }

    // The wizard's partner goes through the editor; only an accepted editor stores it. The tax
    // authority names no currency: the partner takes the company's, as a new partner does, and
    // its first save asks for none.
    void partnerFromTheWizard_data()
    {
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<bool>("companyHasCurrency");
        QTest::newRow("accepted") << true << true;
        QTest::newRow("cancelled") << false << true;
        QTest::newRow("accepted, the company without a currency") << true << false;
    }
    // Follows a partner from the wizard's signal through the modal editor to the database. Two
    // dialogs open within the one click on the tax number button.
    void partnerFromTheWizard()
    {
        QFETCH(bool, accepted);
        QFETCH(bool, companyHasCurrency);
        TB_TEST_DATABASE(db, QStringLiteral("QSQLITE"), Current);
        CheckerStub checker;
        const TB::Currency huf = storeCurrency(QStringLiteral("Ft"), QStringLiteral("HUF"));
        TB::settings.defaultCurrency = companyHasCurrency ? TB::Currency(huf.getId(), QString(), QString()) : TB::Currency();
        int wizards = 0;
        TB::PartnerItemListDlg window;
        QVERIFY(window.taxNumberButton()->isEnabled());
        // The wizard hands out a partner as the tax authority's data would fill it.
        QTimer::singleShot(0, &window, [&]() {
            // Queued before the click that opens the wizard and run by the event loop while that
            // click is still blocked. By then the wizard is a child of the window and can be
            // found; if it is not, the counter stays at 0 and the test fails on it.
            auto* wizard = window.findChild<TB::NewPartnerFromTaxNumberWizard*>();
            if (!wizard)
                return;
            ++wizards;
            auto* partner = new Partner(validPartner());
            // Clears the currency that validPartner() set, as the tax authority's data has none.
            // Any currency on the stored partner must then come from the company's settings.
            partner->setDefaultCurrency(TB::Currency());
            // The signal is sent directly, so no number is looked up. The partner was made with
            // new and nothing here deletes it.
            emit wizard->addNewPartner(partner);
            wizard->reject();
        });
        QSignalSpy added(&window, &TB::AbstractItemListDlg::itemAdded);
        ModalDriver modal([&](TB::AbstractItemEditorDlg* dialog) {
            checker.answer(dialog);
            // In the cancelled case OK is not pressed, so the partner handed over by the wizard
            // must not reach the database.
            if (accepted)
                pressOk(dialog);
        });
        MessageRecorder messages;
        window.taxNumberButton()->click();
        QCOMPARE(wizards, 1);
        QCOMPARE(modal.shown, 1);
        QCOMPARE(modal.titles, QStringList{QStringLiteral("Partner editor")});
        // Both are needed: an accepted editor without a company currency is refused with the
        // message about the currency.
        const bool stored = accepted && companyHasCurrency;
        QCOMPARE(partnerRows(), stored ? 1 : 0);
        QCOMPARE(added.count(), stored ? 1 : 0);
        QCOMPARE(messages.contains(QStringLiteral("The default currency of partner is not set!")),
                 accepted && !companyHasCurrency);
        if (stored) {
            QCOMPARE(window.items().at(0).getDefaultCurrency().code(), QStringLiteral("HUF"));
            QCOMPARE(storedRow(window.items().at(0).getId()).value("FDEFVALUTA").toInt(), huf.getId());
        }
        // Neither the wizard nor the editor may remain as a child of the window, or each use would
        // leave another hidden dialog behind.
        QVERIFY(window.findChildren<QDialog*>().isEmpty());
    }

    // The partner's numbers as the user types them key by key in the partner editor: a decimal
    // comma or point, more decimals than kept, what is no number, a number too large, a minus
    // sign. The partner gets the number typed; a text that is no number stays in the field as
    // typed, leaves the partner as it was and refuses the OK, saying why under the table too.
    void typedNumbersKeptOrRefused_data()
    {
        // keys is the text entered, put in at once when paste is true. refusal is the whole
        // message, empty when the number is taken. stored is the partner's value afterwards: the
        // new number, or the old 12.5, 15 or 2.
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("keys");
        QTest::addColumn<bool>("paste");
        QTest::addColumn<QString>("refusal");
        QTest::addColumn<double>("stored");
        const int discount = Row::DiscountRow, deadline = Row::DeadlineRow, copies = Row::CopiesRow;
        // Added to the refusals that come from the discount's range or decimals, not to those
        // about characters that are no part of a number.
        const QString why =
            QStringLiteral(" The tax authority's invoice data takes a discount below 100 % with at most two decimals.");
        const QString digits = QStringLiteral("Preference: only digits and one decimal comma or point can be typed.");
        QTest::newRow("discount, comma") << discount << "7,5" << false << "" << 7.5;
        QTest::newRow("discount, point") << discount << "7.5" << false << "" << 7.5;
        // Not rounded to two decimals: the text is refused and the old 12.5 stays.
        QTest::newRow("discount, third decimal")
            << discount << "1,125" << false << "Preference: at most 2 decimals can be typed." + why << 12.5;
        QTest::newRow("discount, garbage pasted") << discount << "abc" << true << digits << 12.5;
        // A general number conversion would read this as 100000, so the refusal must look at the
        // characters and not just at the value.
        QTest::newRow("discount, exponent") << discount << "1e5" << false << digits << 12.5;
        // The first whole number above the limit of 99,99.
        QTest::newRow("discount, 100") << discount << "100" << false << "Preference: at most 99,99 can be typed." + why << 12.5;
        QTest::newRow("discount, 2000") << discount << "2000" << false << "Preference: at most 99,99 can be typed." + why << 12.5;
        QTest::newRow("discount, negative") << discount << "-5" << false << "Preference: negative numbers cannot be typed."
                                            << 12.5;
        QTest::newRow("deadline, whole") << deadline << "30" << false << "" << 30.0;
        QTest::newRow("deadline, point") << deadline << "2.5" << false << "Def. prompt: only whole numbers can be typed." << 15.0;
        QTest::newRow("deadline, garbage") << deadline << "abc" << false << "Def. prompt: only digits can be typed." << 15.0;
        QTest::newRow("deadline, too many") << deadline << "400" << false << "Def. prompt: at most 365 can be typed." << 15.0;
        // Uses the paste flag because an empty text has no keys to type.
        QTest::newRow("deadline, emptied when it closes") << deadline << "" << true << "Def. prompt: type a number." << 15.0;
        QTest::newRow("copies, comma") << copies << "1,5" << false << "Def. copy: only whole numbers can be typed." << 2.0;
        QTest::newRow("copies, too many") << copies << "25" << false << "Def. copy: at most 20 can be typed." << 2.0;
        QTest::newRow("copies, negative") << copies << "-3" << false << "Def. copy: negative numbers cannot be typed." << 2.0;
    }
    void typedNumbersKeptOrRefused()
    {
        QFETCH(int, row);
        QFETCH(QString, keys);
        QFETCH(bool, paste);
        QFETCH(QString, refusal);
        QFETCH(double, stored);
        MessageRecorder messages;
        ShownPartnerEditor shown;
        const Partner& partner = shown.partner;
        // Types into the row, presses OK and returns what was seen on the way: the text in the
        // cell, whether the dialog accepted, the line under the table and the text in the cell
        // when it is opened again.
        const TypedAtOk typed = typeIntoRowAndOk(&shown.dialog, row, keys, paste);
        // Every key stays where it was typed.
        QCOMPARE(typed.typed.shown, keys);
        QCOMPARE(typed.accepted, refusal.isEmpty());
        QCOMPARE(messages.all(), refusal);
        QCOMPARE(typed.underTable, refusal);
        // A refused text must still be in the cell when it is reopened, so the user can correct
        // it.
        QCOMPARE(typed.reopened, refusal.isEmpty() ? QString() : keys);
        // Reads the field that belongs to the row. The whole numbers are turned into double so
        // that one column can serve all three.
        const double value = row == Row::DiscountRow   ? partner.getDiscount()
                             : row == Row::DeadlineRow ? double(partner.getPaymentDeadline())
                                                       : double(partner.getCopies());
        QCOMPARE(value, stored);
    }

    // Two rows holding a text that was not taken: each says why under the table and at the OK,
    // not only the first.
    void everyRefusedRowSaid()
    {
        MessageRecorder messages;
        ShownPartnerEditor shown;
        const Partner& partner = shown.partner;
        // The refused OK leaves the editor open with 400 still in the deadline row, and that row
        // is the first of the two.
        QVERIFY(!typeIntoRowAndOk(&shown.dialog, Row::DeadlineRow, QStringLiteral("400"), false).accepted);
        // Drops the message of the first OK, so that the texts compared below belong to the second
        // one alone.
        messages.messages.clear();
        const TypedAtOk second = typeIntoRowAndOk(&shown.dialog, Row::DiscountRow, QStringLiteral("1e5"), false);
        QVERIFY(!second.accepted);
        // The discount's line comes first although the deadline was typed first, so the order is
        // not that of typing.
        const QString said = QStringLiteral("Preference: only digits and one decimal comma or point can be typed.\n"
                                            "Def. prompt: at most 365 can be typed.");
        QCOMPARE(second.underTable, said);
        QCOMPARE(messages.all(), said);
        QCOMPARE(partner.getDiscount(), 12.5);
        QCOMPARE(int(partner.getPaymentDeadline()), 15);
    }

    // The editor of each row: what it offers and what it writes back.
    void delegateEditors()
    {
        // Calls the delegate without a view: createEditor() and setEditorData() stand for opening
        // a cell, setModelData() for leaving it. Each block first checks what the editor offers,
        // then changes it and reads the partner.
        TB::CountryList countries;
        countries << TB::Country(1, QStringLiteral("Ausztria"), QStringLiteral("AT"))
                  << TB::Country(2, QStringLiteral("Magyarország"), QStringLiteral("HU"));
        TB::CurrencyList currencies;
        currencies << TB::Currency(5, QStringLiteral("Ft"), QStringLiteral("HUF"))
                   << TB::Currency(6, QStringLiteral("€"), QStringLiteral("EUR"));
        Partner partner = validPartner();
        // validPartner() has a currency with id 1, which is not in this list. Setting the first
        // entry gives the currency editor something to select.
        partner.setDefaultCurrency(currencies.at(0));
        partner.setNotifications(1);
        TB::PartnerItemTableModel model(&partner, &currencies);
        TB::PartnerItemEditorDelegate delegate(&countries, &currencies);
        // Owns the editors made below and deletes them with itself. As it is declared last, it
        // goes before the delegate and the model.
        QWidget parent;
        const auto editor = [&](int row) {
            QWidget* w = delegate.createEditor(&parent, QStyleOptionViewItem(), model.index(row, 0));
            delegate.setEditorData(w, model.index(row, 0));
            return w;
        };

        auto* type = qobject_cast<QComboBox*>(editor(Row::TypeRow));
        QCOMPARE(type->count(), 3);
        QCOMPARE(type->currentText(), QStringLiteral("Both"));
        // Index 1 is the supplier; the value written is the type's number, not its text.
        type->setCurrentIndex(1);
        delegate.setModelData(type, &model, model.index(Row::TypeRow, 0));
        QCOMPARE(partner.getType(), int(Partner::Supplier));

        auto* country = qobject_cast<QComboBox*>(editor(Row::CountryRow));
        QCOMPARE(country->currentText(), QStringLiteral("Magyarország"));
        country->setCurrentIndex(0);
        delegate.setModelData(country, &model, model.index(Row::CountryRow, 0));
        // One choice in the box sets both name and code, so the two cannot drift apart.
        QCOMPARE(partner.getCountry(), QStringLiteral("Ausztria"));
        QCOMPARE(partner.getCountryCode(), QStringLiteral("AT"));

        auto* placeType = qobject_cast<KM::PublicPlaceTypeComboBox*>(editor(Row::PublicPlaceTypeRow));
        QVERIFY(placeType);
        QCOMPARE(placeType->currentText(), partner.getPublicPlaceType());
        placeType->setValue(QStringLiteral("tér"));
        delegate.setModelData(placeType, &model, model.index(Row::PublicPlaceTypeRow, 0));
        QCOMPARE(partner.getPublicPlaceType(), QStringLiteral("tér"));
        // Choosing the prompt means that no type is set, so an empty text is written and not the
        // prompt itself.
        placeType->selectPrompt();
        delegate.setModelData(placeType, &model, model.index(Row::PublicPlaceTypeRow, 0));
        QCOMPARE(partner.getPublicPlaceType(), QString());
        // What is typed over the prompt is the type; the prompt is only the field's placeholder.
        QVERIFY(placeType->lineEdit()->text().isEmpty());
        QTest::keyClicks(placeType->lineEdit(), QStringLiteral("utca"));
        delegate.setModelData(placeType, &model, model.index(Row::PublicPlaceTypeRow, 0));
        QCOMPARE(partner.getPublicPlaceType(), QStringLiteral("utca"));
        // A type typed into the box, not confirmed with Enter, is taken as well.
        placeType = qobject_cast<KM::PublicPlaceTypeComboBox*>(editor(Row::PublicPlaceTypeRow));
        placeType->setEditText(QStringLiteral("major"));
        delegate.setModelData(placeType, &model, model.index(Row::PublicPlaceTypeRow, 0));
        QCOMPARE(partner.getPublicPlaceType(), QStringLiteral("major"));

        auto* currency = qobject_cast<QComboBox*>(editor(Row::CurrencyRow));
        QCOMPARE(currency->currentText(), QStringLiteral("Ft (HUF)"));
        // Moves to the second entry of the list, the euro.
        currency->setCurrentIndex(1);
        delegate.setModelData(currency, &model, model.index(Row::CurrencyRow, 0));
        QCOMPARE(partner.getDefaultCurrency().getCode(), QStringLiteral("EUR"));

        auto* deadline = qobject_cast<QSpinBox*>(editor(Row::DeadlineRow));
        // The same limits that the typed numbers are refused at: 365 days here and 20 copies
        // below.
        QCOMPARE(deadline->maximum(), 365);
        auto* copies = qobject_cast<QSpinBox*>(editor(Row::CopiesRow));
        QCOMPARE(copies->maximum(), 20);
        auto* discount = qobject_cast<QDoubleSpinBox*>(editor(Row::DiscountRow));
        QCOMPARE(discount->text(), QStringLiteral("12,50"));

        auto* kinds = qobject_cast<QListWidget*>(editor(Row::NotificationsRow));
        QCOMPARE(kinds->count(), 2);
        // The notifications are bits, 1 for the first box and 2 for the second. The partner starts
        // with 1, so the first is checked; checking the second too gives 1 + 2 = 3.
        QCOMPARE(kinds->item(0)->checkState(), Qt::Checked);
        QCOMPARE(kinds->item(1)->checkState(), Qt::Unchecked);
        kinds->item(1)->setCheckState(Qt::Checked);
        delegate.setModelData(kinds, &model, model.index(Row::NotificationsRow, 0));
        QCOMPARE(partner.getNotifications(), 3);
        kinds->item(0)->setCheckState(Qt::Unchecked);
        // A half-checked box does not count as chosen, so with the first one cleared the value is
        // 0.
        kinds->item(1)->setCheckState(Qt::PartiallyChecked);
        delegate.setModelData(kinds, &model, model.index(Row::NotificationsRow, 0));
        QCOMPARE(partner.getNotifications(), 0);

        auto* flag = qobject_cast<QCheckBox*>(editor(Row::ElectronicDataRow));
        QVERIFY(flag->isChecked());
        flag->setChecked(false);
        delegate.setModelData(flag, &model, model.index(Row::ElectronicDataRow, 0));
        QVERIFY(!partner.isElectronicDataService());

        auto* name = qobject_cast<QLineEdit*>(editor(Row::NameRow));
        QVERIFY(name->validator());
        // Building, floor and door are free texts, but no longer than their columns and
        // without control characters.
        for (const Row row : {Row::BuildingRow, Row::FloorRow, Row::DoorRow}) {
            const QValidator* free = qobject_cast<QLineEdit*>(editor(row))->validator();
            QVERIFY(free);
            // Both sides of the limit: 100 characters are acceptable and 101 are not. A null
            // character is refused although the text is short, and an empty text is fine because
            // these fields are optional.
            for (const auto& [text, state] :
                 {std::pair{QString(100, QLatin1Char('B')), QValidator::Acceptable},
                  std::pair{QString(101, QLatin1Char('B')), QValidator::Invalid},
                  std::pair{QStringLiteral("B") + QChar(0), QValidator::Invalid}, std::pair{QString(), QValidator::Acceptable}}) {
                // validate() takes its text by non-const reference and may change it, so it gets a
                // copy.
                QString input = text;
                int position = 0;
                QCOMPARE(free->validate(input, position), state);
            }
        }
    }

    // Every text of the partner windows reaches the user in Hungarian: the contexts of the
    // sources match those of the translation.
    void hungarianTexts()
    {
        TB_TEST_DATABASE(db, QStringLiteral("QSQLITE"), Current);
        QTranslator translator;
        QVERIFY(translator.load(TestPaths::runtimeDir() + QStringLiteral("/tallowbridge_hu.qm")));
        QCoreApplication::installTranslator(&translator);
        // The type names are texts stored in a table when this runs. init() filled it before the
        // translator was installed, so it has to be filled again to become Hungarian. The windows
        // are built after this point for the same reason.
        TB::initPartnerTypeNames();
        TB::PartnerItemListDlg window;
        AddressFixDialog separation;
        PartnerItemEditorNGDlg tabs;
        Partner partner = validPartner();
        // The empty name provokes a validation error, so that a message of the editor is among the
        // texts compared.
        partner.setName(QString());
        TB::CurrencyList currencies;
        TB::PartnerItemTableModel model(&partner, &currencies);
        TB::PartnerItemEditorDlg editor;
        editor.setModel(&model);
        QString error;
        editor.validate(error);
        // Takes one text from each source while the translator is still installed. section() with
        // -2 keeps the last two words of the address, the door number and its label, giving "14
        // ajtó".
        const QStringList shown{window.windowTitle(),
                                window.taxNumberButton()->text(),
                                window.tviewItemList->model()->headerData(1, Qt::Horizontal).toString(),
                                model.headerData(Row::ElectronicDataRow, Qt::Vertical).toString(),
                                TB::partnerTypeNames.value(Partner::Buyer),
                                error,
                                partner.addressText().section(QLatin1Char(' '), -2),
                                separation.windowTitle(),
                                tabs.findChild<QTabWidget*>(QStringLiteral("tabWidget"))->tabText(0)};
        // Translator and type names are put back before the comparison, because a failing QCOMPARE
        // leaves the function at once and would skip these lines.
        QCoreApplication::removeTranslator(&translator);
        TB::initPartnerTypeNames();
        QCOMPARE(shown, QStringList({"Partnerek", "Új adószám alapján", "Partner típusa", "Elektronikus adatszolgáltatás", "Vevő",
                                     "A partner neve nem lehet üres!", "14 ajtó", "Címszétválasztás", "Általános"}));
    }

    // Checks the tabbed form by itself, without a model: its tabs, a few fields found by object
    // name, and that the two buttons give the matching result.
    void tabbedForm()
    {
        PartnerItemEditorNGDlg dialog;
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Partner editor"));
        auto* tabs = dialog.findChild<QTabWidget*>(QStringLiteral("tabWidget"));
        QCOMPARE(tabs->count(), 2);
        QCOMPARE(tabs->currentWidget()->objectName(), QStringLiteral("tabGeneral"));
        QCOMPARE(tabs->tabText(1), QStringLiteral("Address"));
        QVERIFY(dialog.findChild<KM::PublicPlaceTypeComboBox*>(QStringLiteral("comboBoxPublicPlaceType")));
        QCOMPARE(dialog.findChild<QSpinBox*>(QStringLiteral("spinBoxDefaultPromptInDays"))->suffix(), QStringLiteral(" day"));
        auto* buttons = dialog.findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"));
        dialog.show();
        buttons->button(QDialogButtonBox::Ok)->click();
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        // OK has hidden the dialog, so it is shown again before Cancel; the result must change
        // from accepted to rejected.
        dialog.show();
        buttons->button(QDialogButtonBox::Cancel)->click();
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
    }
};

// The class with Q_OBJECT is defined in a source file, so the .moc file generated for it has to be
// included after the class.
TB_REGISTER_TEST(PartnerWindowsTest)
#include "tst_PartnerWindows.moc"
