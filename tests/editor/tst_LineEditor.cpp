/*
 * Exercises the editor of one document line, from the table model's checks up to the dialog as a
 * user operates it with keys, clicks, Tab and the item picker. The dialog and its model work on
 * the caller's DocumentItem through a pointer, so the tests act on a widget or the model and then
 * read the result from the line itself. A MessageRecorder stands in for the message boxes: it
 * collects what was said and supplies queued answers. Tests that look up articles first store them
 * in a database, while the others use a small list of VAT rates held in memory. The signed-in user
 * is global state, set before each test row and reset after it.
 */
#include "ModalDriver.h"
#include "TestRegistry.h"
#include "TestSupport.h"

#include "EditorFixture.h"
#include "NumberTyping.h"
#include "SharedDatabases.h"
#include "TB/document/DocumentItem.h"
#include "TB/editor/DocumentItemTableModel.h"
#include "TB/editor/gui/DocumentItemEditorDlg.h"
#include "TB/items/Trunk.h"
#include "TB/items/TrunkSearchQuery.h"
#include "TB/items/gui/TrunkItemEditorDlg.h"
#include "TB/items/gui/TrunkSearchWidget.h"
#include "TB/masterdata/Vat.h"
#include "TB/shell/User.h"

#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTableWidget>
#include <QTextEdit>
#include <QtTest>

using TB::DocumentItem;
using LineModel = TB::DocumentItemTableModel;

namespace {
// Two rates held in memory: id 1 takes 27 %, id 2 is exempt with code 1000 and takes 0 %. Tests
// refer to them by id, and ids outside this list, such as 9 or 99, play the rate that no longer
// exists.
std::shared_ptr<const TB::VatList> rates()
{
    auto list = std::make_shared<TB::VatList>();
    list->append(TB::Vat(1, QStringLiteral("27%"), 0, 27));
    list->append(TB::Vat(2, QStringLiteral("AAM"), 1000, 0));
    return list;
}

// The stored rates, for a line editor over the database: an article's rate must be among them.
std::shared_ptr<const TB::VatList> storedRates()
{
    // qFail records the failure but does not leave the function, so a snapshot is returned in that
    // case too and the calling test runs on, already marked as failed.
    QString error;
    if (!TB::reloadVatList(Docs::db(), error))
        QTest::qFail(qPrintable(error), __FILE__, __LINE__);
    return TB::vatListSnapshot();
}

// Three articles of the item master, in the database of the driver.
bool useArticles(const QString& driver)
{
    // The && chain stops at the first step that fails, so no article is stored unless the database
    // was opened. Callers return at once on false. KAN01 has its own unit, tekercs, and each
    // article has its own price, which tells them apart in the checks.
    return EditorFixture::useDatabase(driver) &&
           EditorFixture::article(QStringLiteral("GYE01"), QStringLiteral("Gyertya"), 1000) &&
           EditorFixture::article(QStringLiteral("KAN01"), QStringLiteral("Kanóc"), 800, QStringLiteral("tekercs")) &&
           EditorFixture::article(QStringLiteral("TAL01"), QStringLiteral("Tálca"), 500);
}

// The picker is a separate top-level window that the dialog does not hand out, so it is searched
// for among the application's windows. Hidden ones are passed over, and null means that none is
// showing.
TB::TrunkItemEditorDlg* openPicker()
{
    for (QWidget* window : QApplication::topLevelWidgets())
        if (auto* picker = qobject_cast<TB::TrunkItemEditorDlg*>(window); picker && picker->isVisible())
            return picker;
    return nullptr;
}

// Finds the row by the text of its storage code column, so the tests do not depend on how the
// results are sorted. The result is -1 when the code is not listed.
int resultRow(TB::TrunkItemEditorDlg* picker, const QString& code)
{
    QTableWidget* results = picker->searchPanel()->twResult;
    for (int row = 0; row < results->rowCount(); ++row)
        if (results->item(row, TB::TrunkSearchQuery::StorageCode)->text() == code)
            return row;
    return -1;
}

// A line that passes the validation as it stands. Tests spoil or change single fields of it, and
// their expected values for an untouched line come from here: quantity 2, price 100, code AB01,
// name Gyertya and rate 1.
DocumentItem complete()
{
    DocumentItem line;
    line.setItemCode(QStringLiteral("AB01"));
    line.setName(QStringLiteral("Gyertya"));
    line.setUnit(QStringLiteral("db"));
    line.setQuantity(2);
    line.setPrice(100);
    line.setVat(TB::Vat(1, QStringLiteral("27%"), 0, 27));
    return line;
}
}

class LineEditorTest : public QObject
{
    Q_OBJECT

private slots:
    // The dialog's OK button depends on the rights of the current user, so each test starts with a
    // user who has all of them. A test that needs fewer rights calls actAs again before it builds
    // the dialog.
    void init() { SharedDatabases::actAs(QStringLiteral("anna"), TB::User::allRights()); }
    void cleanup() { TB::currentUser = TB::User(); }

    // The checks in the order users fix them: the first failing one speaks.
    void validation_data()
    {
        // step picks the case of the switch in the test, so the two numberings have to be kept in
        // line. An empty message stands for a line that passes.
        QTest::addColumn<int>("step");
        QTest::addColumn<QString>("message");
        QTest::newRow("no item code") << 0 << "Item code can not be empty!";
        QTest::newRow("no name") << 1 << "Name can not be empty!";
        QTest::newRow("no unit") << 2 << "Unit can not be empty!";
        QTest::newRow("no amount") << 3 << "Amount can not be zero!";
        QTest::newRow("no price") << 4 << "Price can not be zero!";
        QTest::newRow("discount 100") << 5 << "The discount is invalid (>=0, <100)!";
        QTest::newRow("discount -1") << 6 << "The discount is invalid (>=0, <100)!";
        QTest::newRow("no VAT rate") << 7 << "You should select a VAT key!";
        QTest::newRow("blank last remark line") << 8 << "Empty line(s) at the end of comment! Please remove it!";
        QTest::newRow("remark line of 111") << 9 << "Comment (line=2) is too long!";
        QTest::newRow("remark line of 110, discount 99.99") << 10 << "";
    }
    // Each case is checked twice: first by the model's validate alone, then through the dialog's
    // OK, which has to say the same sentence. Both work on the same line object.
    void validation()
    {
        QFETCH(int, step);
        QFETCH(QString, message);
        DocumentItem line = complete();
        switch (step) {
        // A default line lacks everything at once, yet only the missing item code may be reported.
        // The next cases also leave two fields wrong to pin the order: name before unit, unit
        // before amount, amount before price.
        case 0:
            line = DocumentItem();
            break;
        case 1:
            line.setName(QString());
            line.setUnit(QString());
            break;
        case 2:
            line.setUnit(QString());
            line.setQuantity(0);
            break;
        case 3:
            line.setQuantity(0);
            line.setPrice(0);
            break;
        case 4:
            line.setPrice(0);
            break;
        case 5:
            line.setDiscountPercent(100);
            break;
        case 6:
            line.setDiscountPercent(-1);
            break;
        case 7:
            line.setVat(TB::Vat());
            break;
        // The last remark line holds two spaces, so a line of nothing but blanks counts as empty.
        case 8:
            line.setRemarkLines({QStringLiteral("első"), QStringLiteral("  ")});
            break;
        // Only the second remark line is too long, at 111 characters, and the message says line=2,
        // so remark lines are counted from 1.
        case 9:
            line.setRemarkLines({QStringLiteral("rövid"), QString(111, QLatin1Char('x'))});
            break;
        // With two spaces on each side the remark is 114 characters long and still passes, so the
        // blanks around the text do not count towards the 110. The discount of 99.99 is tried in
        // the same case as a value just below 100.
        case 10:
            line.setRemarkLines({QStringLiteral("  ") + QString(110, QLatin1Char('x')) + QStringLiteral("  ")});
            line.setDiscountPercent(99.99);
            break;
        }
        QString text;
        QCOMPARE(LineModel::validate(line, text), message.isEmpty());
        QCOMPARE(text, message);
        // The dialog's OK: a line to correct is told in a warning box and the dialog stays open.
        MessageRecorder messages;
        TB::DocumentItemEditorDlg dialog(rates());
        dialog.editLine(&line, false);
        dialog.accept();
        // A refused accept leaves the dialog's result as it was, and a new QDialog starts at 0,
        // which is the value of Rejected.
        QCOMPARE(dialog.result(), int(message.isEmpty() ? QDialog::Accepted : QDialog::Rejected));
        if (message.isEmpty()) {
            QCOMPARE(messages.all(), QString());
            return;
        }
        // One warning and no more, although some of these lines have several things wrong with
        // them.
        QCOMPARE(messages.messages.size(), 1);
        QCOMPARE(messages.messages.first().kind, TB::MessageKind::Warning);
        QCOMPARE(messages.messages.first().title, QStringLiteral("Invalid input data"));
        QCOMPARE(messages.messages.first().text, message);
    }

    // Numbers in the Hungarian way; text that is no number is refused and the line keeps its number.
    void localeNumbers_data()
    {
        // Where taken is false, stored is the value the line had before: 2.0 is the quantity set
        // by complete().
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("taken");
        QTest::addColumn<double>("stored");
        QTest::newRow("amount 1,5") << int(LineModel::Amount) << "1,5" << true << 1.5;
        QTest::newRow("price 1 234,50") << int(LineModel::NetPrice) << "1234,50" << true << 1234.5;
        QTest::newRow("amount text") << int(LineModel::Amount) << "sok" << false << 2.0;
        QTest::newRow("discount 12,5") << int(LineModel::Preference) << "12,5" << true << 12.5;
    }
    void localeNumbers()
    {
        QFETCH(int, row);
        QFETCH(QString, typed);
        QFETCH(bool, taken);
        QFETCH(double, stored);
        // The default locale belongs to the whole process. It is Hungarian here so that the
        // QLocale() used in the last check writes a decimal comma, as the model is expected to:
        // 1.5 is shown as 1,50.
        QLocale::setDefault(QLocale(QLocale::Hungarian, QLocale::Hungary));
        DocumentItem line = complete();
        LineModel model(&line, rates());
        QCOMPARE(model.setData(model.index(row, 0), typed), taken);
        // The row decides which field of the line is read back. Any row other than amount and
        // price is read as the discount, so a new row in the data needs its own branch here.
        const double value = row == LineModel::Amount     ? line.quantity()
                             : row == LineModel::NetPrice ? line.price()
                                                          : line.discountPercent();
        QCOMPARE(value, stored);
        if (taken)
            QCOMPARE(model.data(model.index(row, 0)).toString(), QLocale().toString(stored, 'f', 2));
        QLocale::setDefault(QLocale::c());
    }

    // The number rows as the user types into them key by key in the line editor: a decimal comma
    // or point, more decimals than a line carries, what is no number, a number too large, a
    // minus sign where none is taken. The line gets the number typed; a text that is no number
    // stays in the row as typed, leaves the line as it was, and refuses the OK, which says why,
    // as the line under the table does.
    void typedNumbersKeptOrRefused_data()
    {
        // refusal is the whole sentence expected, and empty means that the number is taken. stored
        // is what the line holds afterwards: the new number, or the old one after a refusal. With
        // paste set, the text is put in as a whole instead of key by key.
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("keys");
        QTest::addColumn<bool>("paste");
        QTest::addColumn<QString>("refusal");
        QTest::addColumn<double>("stored");
        // This sentence is joined only to refusals that come from a limit on size or decimals.
        // Text that is no number at all is refused without it.
        const QString invoiceData = QStringLiteral(" The tax authority's invoice data takes no more.");
        // A line that takes an amount off has a negative quantity; its unit price is never
        // negative, as in the grid.
        const struct
        {
            // Amount and price run through the same cases, and this table holds what differs: the
            // caption that opens each message, the value complete() gives the field, and whether a
            // minus sign is allowed.
            int row;
            const char* caption;
            double before;
            bool negative;
        } lines[] = {{LineModel::Amount, "Amount", 2, true}, {LineModel::NetPrice, "Net prise (HUF)", 100, false}};
        for (const auto& line : lines) {
            const QString caption = QString::fromUtf8(line.caption);
            const QString range = line.negative ? QStringLiteral(": a number from -999\u00A0999\u00A0999\u00A0999,99 to "
                                                                 "999\u00A0999\u00A0999\u00A0999,99 can be typed.")
                                                : QStringLiteral(": at most 999\u00A0999\u00A0999\u00A0999,99 can be typed.");
            const QString onlyDigits =
                line.negative
                    ? QStringLiteral(": only digits, a minus sign in front and one decimal comma or point can be typed.")
                    : QStringLiteral(": only digits and one decimal comma or point can be typed.");
            const auto row = [&](const char* name) -> QTestData& {
                return QTest::newRow(qPrintable(QStringLiteral("%1, %2").arg(caption, name)));
            };
            // Comma and point both count as the decimal sign, and spaces may group the digits by
            // three. The stored values are plain doubles, so 1 234,5 arrives as 1234.5.
            row("comma") << line.row << "1,5" << false << "" << 1.5;
            row("point") << line.row << "1.5" << false << "" << 1.5;
            row("groups of three") << line.row << "1 234,5" << false << "" << 1234.5;
            // Ten decimals are the most that is taken, and they reach the line unrounded. One more
            // digit refuses the whole text instead of cutting it to ten.
            row("ten decimals") << line.row << "0,1234567891" << false << "" << 0.1234567891;
            row("eleventh decimal") << line.row << "0,12345678912" << false
                                    << caption + ": at most 10 decimals can be typed." + invoiceData << line.before;
            // The text contains digits, a minus sign and an e, so a reader that merely dropped the
            // wrong characters would end up with some number. It is refused as a whole and the
            // line keeps its value.
            row("garbage pasted") << line.row << "abc-5e3" << true << caption + onlyDigits << line.before;
            row("exponent") << line.row << "1e5" << false << caption + onlyDigits << line.before;
            row("letter inside") << line.row << "12a3" << false << caption + onlyDigits << line.before;
            row("point and comma") << line.row << "1.234,5" << false << caption + onlyDigits << line.before;
            // One digit after the space is no group of three, so this is neither read as 15 nor as
            // 1.
            row("group of one") << line.row << "1 5" << false
                                << caption + ": digits can only be grouped by three, as in 1 234 567,5." << line.before;
            // The number is 1 followed by 15 zeros, while the largest one allowed has twelve
            // digits before the comma.
            row("too large pasted") << line.row << "1000000000000000" << true << caption + range + invoiceData << line.before;
            row("twenty nines") << line.row << "99999999999999999999" << false << caption + range + invoiceData << line.before;
            // The minus sign is where the two fields part. The amount takes -3, but a lone minus
            // is not yet a number; the price refuses the sign itself, whatever follows it.
            if (line.negative) {
                row("negative taken") << line.row << "-3" << false << "" << -3.0;
                row("minus alone") << line.row << "-" << false << caption + ": \"-\" is not a number." << line.before;
            } else {
                row("negative refused") << line.row << "-5" << false << caption + ": negative numbers cannot be typed."
                                        << line.before;
            }
            // 0 is a well-formed number, so this refusal concerns the value and not the way it was
            // typed. The line keeps 2 or 100.
            row("0") << line.row << "0" << false << caption + ": 0 cannot be taken." << line.before;
        }
        const QString discountWhy =
            QStringLiteral(" The tax authority's invoice data takes a discount below 100 % with at most two decimals.");
        QTest::newRow("discount, comma") << int(LineModel::Preference) << "12,5" << false << "" << 12.5;
        QTest::newRow("discount, point") << int(LineModel::Preference) << "12.5" << false << "" << 12.5;
        // The discount takes two decimals where amount and price take ten. In the refused discount
        // rows 5.0 is the discount that the test sets before it types.
        QTest::newRow("discount, third decimal") << int(LineModel::Preference) << "1,125" << false
                                                 << "Preference (%): at most 2 decimals can be typed." + discountWhy << 5.0;
        QTest::newRow("discount, garbage pasted")
            << int(LineModel::Preference) << "abc" << true
            << "Preference (%): only digits and one decimal comma or point can be typed." << 5.0;
        // The limit is 99,99, so 100 is refused just like 150 and with the same sentence.
        QTest::newRow("discount, 100") << int(LineModel::Preference) << "100" << false
                                       << "Preference (%): at most 99,99 can be typed." + discountWhy << 5.0;
        QTest::newRow("discount, 150") << int(LineModel::Preference) << "150" << false
                                       << "Preference (%): at most 99,99 can be typed." + discountWhy << 5.0;
        QTest::newRow("discount, negative") << int(LineModel::Preference) << "-5" << false
                                            << "Preference (%): negative numbers cannot be typed." << 5.0;
    }
    void typedNumbersKeptOrRefused()
    {
        QFETCH(int, row);
        QFETCH(QString, keys);
        QFETCH(bool, paste);
        QFETCH(QString, refusal);
        QFETCH(double, stored);
        MessageRecorder messages;
        DocumentItem line = complete();
        // The caption of the price row includes the currency, and the expected messages begin with
        // "Net prise (HUF)", so the line needs HUF before the dialog is opened on it.
        line.setCurrency(QStringLiteral("HUF"));
        line.setDiscountPercent(5);
        TB::DocumentItemEditorDlg dialog(rates());
        dialog.editLine(&line, false);
        dialog.show();
        // The helper types into the row and presses OK, and its result keeps what was seen on the
        // way: the text shown after typing, whether OK was accepted, the sentence under the table
        // and the text found on reopening the row.
        const TypedAtOk typed = typeIntoRowAndOk(&dialog, row, keys, paste);
        // Every key stays where it was typed.
        QCOMPARE(typed.typed.shown, keys);
        QCOMPARE(typed.accepted, refusal.isEmpty());
        QCOMPARE(messages.all(), refusal);
        QCOMPARE(typed.underTable, refusal);
        // The row shows the text and opens with it for the user to type on.
        QCOMPARE(typed.reopened, refusal.isEmpty() ? QString() : keys);
        // After a refusal the model has to give out the typed text and not the line's number, with
        // the reason as its tooltip. The line itself still holds the old number, as the last check
        // shows.
        if (!refusal.isEmpty()) {
            QCOMPARE(dialog.lineModel()->data(dialog.lineModel()->index(row, 0)).toString(), keys);
            QCOMPARE(dialog.lineModel()->data(dialog.lineModel()->index(row, 0), Qt::ToolTipRole).toString(), refusal);
        }
        const double value = row == LineModel::Amount     ? line.quantity()
                             : row == LineModel::NetPrice ? line.price()
                                                          : line.discountPercent();
        QCOMPARE(value, stored);
    }

    // Two rows holding a text that was not taken: each says why under the table and at the OK,
    // not only the first; typing a number into one leaves the other's sentence.
    void everyRefusedRowSaid()
    {
        MessageRecorder messages;
        DocumentItem line = complete();
        line.setCurrency(QStringLiteral("HUF"));
        TB::DocumentItemEditorDlg dialog(rates());
        dialog.editLine(&line, false);
        dialog.show();
        const QString amount =
            QStringLiteral("Amount: only digits, a minus sign in front and one decimal comma or point can be typed.");
        const QString discount = QStringLiteral("Preference (%): at most 99,99 can be typed. The tax authority's invoice data "
                                                "takes a discount below 100 % with at most two decimals.");
        // Three rounds in one dialog: a bad amount, a bad discount on top of it, then a good
        // amount. The recorder is emptied between rounds, so each comparison sees only what the
        // latest OK said.
        QVERIFY(!typeIntoRowAndOk(&dialog, LineModel::Amount, QStringLiteral("1e5"), false).accepted);
        messages.messages.clear();
        const TypedAtOk second = typeIntoRowAndOk(&dialog, LineModel::Preference, QStringLiteral("150"), false);
        QVERIFY(!second.accepted);
        // Both sentences appear, the amount's first, joined by one line break. The text under the
        // table and the warning at OK have to be identical.
        QCOMPARE(second.underTable, amount + QLatin1Char('\n') + discount);
        QCOMPARE(messages.all(), amount + QLatin1Char('\n') + discount);
        messages.messages.clear();
        // The amount 3 is taken, which removes its sentence, but the 150 still standing in the
        // discount row is enough to refuse the OK again.
        const TypedAtOk taken = typeIntoRowAndOk(&dialog, LineModel::Amount, QStringLiteral("3"), false);
        QVERIFY(!taken.accepted);
        QCOMPARE(taken.underTable, discount);
        QCOMPARE(messages.all(), discount);
    }

    // The line editor stands with its item picker button open from the start: Cancel asks only
    // when something was typed or changed, and "No" keeps the editor open with what was typed.
    void cancelAsksOnlyAfterAChange_data()
    {
        QTest::addColumn<bool>("isNew");
        QTest::addColumn<int>("row");       // the cell opened; -1: none
        QTest::addColumn<QString>("typed"); // typed into the open cell; empty: left as it opened
        QTest::addColumn<bool>("asked");
        // Covers three degrees of touching the dialog: nothing opened, a cell opened and left
        // alone, and a cell with something typed into it. Only the last may bring up the question.
        QTest::newRow("new line, nothing done") << true << -1 << QString() << false;
        QTest::newRow("stored line, nothing done") << false << -1 << QString() << false;
        QTest::newRow("description opened, nothing typed") << true << int(LineModel::Description) << QString() << false;
        QTest::newRow("check box opened, left") << false << int(LineModel::Intermediated) << QString() << false;
        QTest::newRow("amount opened, nothing typed") << false << int(LineModel::Amount) << QString() << false;
        QTest::newRow("description typed") << true << int(LineModel::Description) << "fehér, illatos" << true;
        QTest::newRow("amount typed") << false << int(LineModel::Amount) << "3" << true;
    }
    void cancelAsksOnlyAfterAChange()
    {
        QFETCH(bool, isNew);
        QFETCH(int, row);
        QFETCH(QString, typed);
        QFETCH(bool, asked);
        DocumentItem line = isNew ? DocumentItem() : complete();
        TB::DocumentItemEditorDlg dialog(rates());
        dialog.editLine(&line, isNew);
        // Marking the dialog as modified must not be enough to make Cancel ask: the rows where
        // nothing was typed expect no question in spite of this call.
        dialog.setModified(true);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QWidget* cell = nullptr;
        if (row >= 0) {
            const QModelIndex index = dialog.lineModel()->index(row, 0);
            // The cell is opened as a user would open it, and indexWidget then gives the editor
            // standing in it. It has to exist for every row tried here, the check box included.
            dialog.tviewItemEditor->setCurrentIndex(index);
            dialog.tviewItemEditor->edit(index);
            cell = dialog.tviewItemEditor->indexWidget(index);
            QVERIFY(cell);
            // The description is edited in a QTextEdit and the amount in a QLineEdit. The check
            // box cell is neither, so it is opened and nothing is put into it.
            if (auto* text = qobject_cast<QTextEdit*>(cell); text && !typed.isEmpty())
                text->setPlainText(typed);
            else if (auto* edit = qobject_cast<QLineEdit*>(cell); edit && !typed.isEmpty())
                edit->setText(typed);
        }
        MessageRecorder messages;
        // The answer has to be queued before the click, because the question is asked and answered
        // while click() is still running.
        messages.answers << TB::Button::No;
        dialog.buttonBox->button(QDialogButtonBox::Cancel)->click();
        QStringList questions;
        // Only messages of the question kind are counted, so this check is about being asked and
        // not about other messages.
        for (const auto& m : std::as_const(messages.messages))
            if (m.kind == TB::MessageKind::Question)
                questions << m.text;
        QCOMPARE(questions.size(), asked ? 1 : 0);
        // With No as the answer the dialog stays open; where nothing is asked, Cancel closes it
        // straight away. Visibility therefore has to match asked in both directions.
        QCOMPARE(dialog.isVisible(), asked);
        if (auto* text = qobject_cast<QTextEdit*>(cell); text && asked)
            QCOMPARE(text->toPlainText(), typed);
    }

    // A number left unfinished when the user clicks elsewhere (on OK) is not dropped with its
    // editor: the OK says it and the line keeps its number.
    void unfinishedNumberLeftByTheFocus()
    {
        MessageRecorder messages;
        DocumentItem line = complete();
        TB::DocumentItemEditorDlg dialog(rates());
        dialog.editLine(&line, false);
        dialog.show();
        dialog.activateWindow();
        // The test depends on one widget losing the focus to another, and focus moves between
        // widgets only in an active window, so it waits until the dialog is active.
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        const QModelIndex amount = dialog.lineModel()->index(LineModel::Amount, 0);
        // Making the cell current is enough to open its editor; the test does not call edit() and
        // still expects a line edit there.
        dialog.tviewItemEditor->setCurrentIndex(amount);
        auto* edit = qobject_cast<QLineEdit*>(dialog.tviewItemEditor->indexWidget(amount));
        QVERIFY(edit);
        edit->setFocus();
        typeInto(edit, QStringLiteral("-"));
        QPushButton* ok = dialog.buttonBox->button(QDialogButtonBox::Ok);
        // Moving the focus to OK takes it from the cell's editor. The refusal is read before the
        // button is clicked, which shows that losing the focus hands the unfinished text to the
        // model and that it does not wait for the OK.
        ok->setFocus();
        QCOMPARE(dialog.lineModel()->refusal(), QStringLiteral("Amount: \"-\" is not a number."));
        ok->click();
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
        QCOMPARE(messages.all(), QStringLiteral("Amount: \"-\" is not a number."));
        QCOMPARE(line.quantity(), 2.0);
    }

    void remarkLinesAndVat()
    {
        DocumentItem line = complete();
        LineModel model(&line, rates());
        // The text splits into egy, an empty line, kettő and blank lines at the end. The blank
        // ones at the end are dropped, while the empty one between two texts is kept as part of
        // the remark.
        QVERIFY(model.setData(model.index(LineModel::Description, 0), QStringLiteral("egy\n\nkettő\n \n")));
        QCOMPARE(line.remarkLines(), (QStringList{"egy", "", "kettő"}));
        // A rate is set by its id under Qt::UserRole, and the line then carries the whole rate
        // from the list, with its name and exemption code.
        QVERIFY(model.setData(model.index(LineModel::Vat, 0), 2, Qt::UserRole));
        QCOMPARE(line.vat().getName(), QStringLiteral("AAM"));
        QCOMPARE(line.vat().exemption(), 1000);
        // An id that is not in the list still gets true from setData, but the line keeps rate 2.
        // The return value therefore does not tell whether the rate has changed.
        QVERIFY(model.setData(model.index(LineModel::Vat, 0), 99, Qt::UserRole));
        QCOMPARE(line.vat().getId(), 2);
    }

    // The rate box starts on the line's own rate; a line without one on the general rate, not
    // on the first name of the list, which it would write back. A line whose rate was deleted
    // since shows none and keeps its rate until the user chooses one.
    void rateBoxStart_data()
    {
        // -1 stands for a line without a rate, and 9 is an id that is not in the list. shown is
        // used twice: as the text of the box and as the name of the rate on the line after the box
        // was written back.
        QTest::addColumn<int>("lineRate");
        QTest::addColumn<QString>("shown");
        QTest::newRow("line without a rate") << -1 << "27%";
        QTest::newRow("line at 5 %") << 3 << "5%";
        QTest::newRow("line at a deleted rate") << 9 << "";
    }
    void rateBoxStart()
    {
        QFETCH(int, lineRate);
        QFETCH(QString, shown);
        // In name order, as the program's list is.
        auto list = std::make_shared<TB::VatList>();
        // The general rate comes second here, after 18%. A box that simply started on its first
        // entry would show 18% for a line without a rate, and the test would fail.
        list->append(TB::Vat(1, QStringLiteral("18%"), 0, 18));
        list->append(TB::Vat(2, QStringLiteral("27%"), 0, 27));
        list->append(TB::Vat(3, QStringLiteral("5%"), 0, 5));
        list->append(TB::Vat(4, QStringLiteral("AAM"), 1000, 0));
        DocumentItem line;
        // The line gets only the id, with an empty name. For id 3 the text 5% must therefore come
        // from the list, and for id 9 the empty name remains when the write-back leaves the rate
        // alone.
        if (lineRate > 0)
            line.setVat(TB::Vat(lineRate, QString(), 0, 0));
        TB::DocumentItemEditorDlg dialog(list);
        dialog.editLine(&line, lineRate < 0);
        LineModel* model = dialog.lineModel();
        TB::DocumentItemEditorDelegate delegate(list, &dialog, nullptr);
        const QModelIndex cell = model->index(LineModel::Vat, 0);
        // The editor is a child of the dialog and is also held by a unique_ptr. The pointer is
        // declared after the dialog, so the editor goes first and takes itself off its parent, and
        // nothing is deleted twice.
        std::unique_ptr<QWidget> editor(delegate.createEditor(&dialog, QStyleOptionViewItem(), cell));
        auto* combo = qobject_cast<QComboBox*>(editor.get());
        QVERIFY(combo);
        delegate.setEditorData(combo, cell);
        QCOMPARE(combo->currentText(), shown);
        // Written back without any choice by the user, as when a cell is opened and left. A line
        // without a rate gets 27% this way, a line at 5 % keeps it, and a line at a deleted rate
        // is not changed.
        delegate.setModelData(combo, model, cell);
        QCOMPARE(line.vat().getName(), shown);
    }

    // A typed unit is written whether or not Return confirmed it.
    void typedUnitIsWritten()
    {
        DocumentItem line = complete();
        TB::DocumentItemEditorDlg dialog(rates());
        dialog.editLine(&line, false);
        LineModel* model = dialog.lineModel();
        TB::DocumentItemEditorDelegate delegate(rates(), &dialog, nullptr);
        QStyleOptionViewItem option;
        const QModelIndex unit = model->index(LineModel::Unit, 0);
        std::unique_ptr<QWidget> editor(delegate.createEditor(&dialog, option, unit));
        auto* combo = qobject_cast<QComboBox*>(editor.get());
        QVERIFY(combo && combo->isEditable());
        delegate.setEditorData(combo, unit);
        QCOMPARE(combo->currentText(), QStringLiteral("db"));
        // setEditText changes only the text and chooses no entry of the box. doboz can reach the
        // line only if the delegate reads the text and not the chosen entry.
        combo->setEditText(QStringLiteral("doboz"));
        delegate.setModelData(combo, model, unit);
        QCOMPARE(line.unit(), QStringLiteral("doboz"));
    }

    // A new line typed field by field from the keyboard, as a user fills it (key by key, so in
    // ASCII): the keys typed after
    // Tab or Shift+Tab land in the next or the previous field of the line (the empty cells beside
    // the values are no stop), and the line takes them. From the item code Tab stops at its "..."
    // first.
    void typingOnAfterTab_data()
    {
        // Two Tabs are needed where a stop lies in between: the rate between price and discount,
        // and the button between item code and customs code. In the item code row nothing is typed
        // first, so that field has to stay empty.
        QTest::addColumn<int>("from"); // the row whose field is typed into first
        QTest::addColumn<QString>("first");
        QTest::addColumn<int>("key"); // Tab, or Shift+Tab (Backtab)
        QTest::addColumn<int>("tabs");
        QTest::addColumn<QString>("then"); // typed into whatever has the focus after the Tab(s)
        QTest::addColumn<int>("into");     // the row that takes it
        const int tab = Qt::Key_Tab, back = Qt::Key_Backtab;
        QTest::newRow("name, then unit") << int(LineModel::Name) << "Kiszallas" << tab << 1 << "alkalom" << int(LineModel::Unit);
        QTest::newRow("customs code, then name")
            << int(LineModel::CustomsCode) << "8543" << tab << 1 << "Kiszallas" << int(LineModel::Name);
        QTest::newRow("unit, then amount") << int(LineModel::Unit) << "alkalom" << tab << 1 << "7" << int(LineModel::Amount);
        QTest::newRow("amount, then price") << int(LineModel::Amount) << "1" << tab << 1 << "5000" << int(LineModel::NetPrice);
        QTest::newRow("price, rate passed, then discount")
            << int(LineModel::NetPrice) << "5000" << tab << 2 << "10" << int(LineModel::Preference);
        QTest::newRow("item code, its button, then customs code")
            << int(LineModel::ItemCode) << "" << tab << 2 << "8543" << int(LineModel::CustomsCode);
        QTest::newRow("unit, back to name") << int(LineModel::Unit) << "alkalom" << back << 1 << "Kiszallas"
                                            << int(LineModel::Name);
        QTest::newRow("amount, back to unit") << int(LineModel::Amount) << "1" << back << 1 << "alkalom" << int(LineModel::Unit);
    }
    void typingOnAfterTab()
    {
        QFETCH(int, from);
        QFETCH(QString, first);
        QFETCH(int, key);
        QFETCH(int, tabs);
        QFETCH(QString, then);
        QFETCH(int, into);
        QLocale::setDefault(QLocale(QLocale::Hungarian, QLocale::Hungary));
        // The guard restores the C locale however the function is left, including the return made
        // by a failed check.
        const auto cLocale = qScopeGuard([] { QLocale::setDefault(QLocale::c()); });
        DocumentItem line;
        TB::DocumentItemEditorDlg dialog(rates());
        dialog.editLine(&line, true);
        dialog.show();
        // Keys go to the widget that has the focus, and focusWidget() is null while no window of
        // the application is active, so the dialog has to be active first.
        dialog.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        QTableView* view = dialog.tviewItemEditor;
        LineModel* model = dialog.lineModel();
        // A click on the field opens it.
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(model->index(from, 0)).center());
        QVERIFY(QApplication::focusWidget() && view->isAncestorOf(QApplication::focusWidget()));
        QTest::keyClicks(QApplication::focusWidget(), first);
        // The focused widget is asked for again at each Tab because the one before has just moved
        // the focus on. Shift+Tab is sent as the Backtab key together with the Shift modifier.
        for (int i = 0; i < tabs; ++i)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key(key),
                            key == Qt::Key_Backtab ? Qt::ShiftModifier : Qt::NoModifier);
        QWidget* focused = QApplication::focusWidget();
        // The focus must still be inside the table. Had Tab left it for a button of the dialog,
        // the next keys would be typed into the wrong widget.
        QVERIFY(focused && view->isAncestorOf(focused));
        QTest::keyClicks(focused, then);
        // Return takes what was typed, as the user confirms it.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        // The cell's editor writes on the next turn of the event loop.
        QCoreApplication::processEvents();
        QCOMPARE(view->currentIndex(), model->index(into, 0));
        // Reads the field of a row back from the line as text, so it can be compared with the
        // typed keys. QString::number ignores the locale and does not group digits: a price of
        // 5000 gives 5000, as it was typed.
        const auto taken = [&line](int row) {
            switch (row) {
            case LineModel::ItemCode:
                return line.itemCode();
            case LineModel::CustomsCode:
                return line.statisticalCode();
            case LineModel::Name:
                return line.getName();
            case LineModel::Unit:
                return line.unit();
            case LineModel::Amount:
                return QString::number(line.quantity());
            case LineModel::NetPrice:
                return QString::number(line.price());
            case LineModel::Preference:
                return QString::number(line.discountPercent());
            default:
                return QString();
            }
        };
        // Both fields are checked, since the text typed first has to survive the move and the
        // second has to land in its own field.
        QCOMPARE(taken(into), then);
        QCOMPARE(taken(from), first);
    }

    // The discount field takes 0 to 100 in the Hungarian way: a minus sign, a larger number or
    // letters stay as typed and are not taken, so the line keeps a discount it can carry.
    void discountTyping_data()
    {
        // shown repeats the keys in each row, because nothing is filtered out while typing.
        // Whether the number was taken shows only in stored, where 5.0 is the discount set before.
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<double>("stored");
        QTest::newRow("12,5") << "12,5"
                              << "12,5" << 12.5;
        QTest::newRow("minus refused") << "-20"
                                       << "-20" << 5.0;
        QTest::newRow("150 refused") << "150"
                                     << "150" << 5.0;
        QTest::newRow("101 refused") << "101"
                                     << "101" << 5.0;
        QTest::newRow("letters refused") << "sok"
                                         << "sok" << 5.0;
    }
    void discountTyping()
    {
        QFETCH(QString, keys);
        QFETCH(QString, shown);
        QFETCH(double, stored);
        QLocale::setDefault(QLocale(QLocale::Hungarian, QLocale::Hungary));
        DocumentItem line = complete();
        line.setDiscountPercent(5);
        TB::DocumentItemEditorDlg dialog(rates());
        dialog.editLine(&line, false);
        LineModel* model = dialog.lineModel();
        TB::DocumentItemEditorDelegate delegate(rates(), &dialog, nullptr);
        const QModelIndex cell = model->index(LineModel::Preference, 0);
        std::unique_ptr<QWidget> editor(delegate.createEditor(&dialog, QStyleOptionViewItem(), cell));
        auto* edit = qobject_cast<QLineEdit*>(editor.get());
        QVERIFY(edit);
        delegate.setEditorData(edit, cell);
        // The field opens with the number written in the Hungarian way and two decimals. It is
        // selected as a whole so that the keys replace it and are not added to 5,00.
        QCOMPARE(edit->text(), QStringLiteral("5,00"));
        edit->selectAll();
        QTest::keyClicks(edit, keys);
        QCOMPARE(edit->text(), shown);
        // The delegate is called directly, so there is no OK and no message in this test. Handing
        // over a refused text such as 150 must leave the line at 5.
        delegate.setModelData(edit, model, cell);
        QCOMPARE(line.discountPercent(), stored);
        QLocale::setDefault(QLocale::c());
    }

    void pickedArticleFillsTheLine()
    {
        DocumentItem line = complete();
        line.setQuantity(3);
        line.setDiscountPercent(10);
        // The article's price is divided by this number on its way into the line: 800 / 4 gives
        // the 200 expected below. With a divisor of 1 a missing division would go unnoticed.
        line.setExchangeRateDivisor(4);
        line.setRemarkLines({QStringLiteral("marad")});
        TB::DocumentItemEditorDlg dialog(rates());
        dialog.editLine(&line, false);
        TB::Trunk article;
        article.setId(QStringLiteral("KAN01"));
        article.setName(QStringLiteral("Kanóc"));
        article.setUnit(QStringLiteral("tekercs"));
        article.setSalesPrice(800);
        // The article names its rate by id. Rate 2 is in the dialog's list and differs from the
        // line's rate 1, so the change can be seen.
        article.setVatRate(2);
        article.setStatisticalCode(QStringLiteral("5607"));
        // The slot is called directly with an article built here, so neither a picker window nor a
        // database is needed.
        dialog.onItemSelectInTrunkDlg(article);
        QCOMPARE(line.itemCode(), QStringLiteral("KAN01"));
        QCOMPARE(line.getName(), QStringLiteral("Kanóc"));
        QCOMPARE(line.unit(), QStringLiteral("tekercs"));
        QCOMPARE(line.statisticalCode(), QStringLiteral("5607"));
        QCOMPARE(line.price(), 200.0);
        QCOMPARE(line.vat().getId(), 2);
        // Quantity, discount and remark belong to the line and not to the article, so the values
        // set at the start must still be there.
        QCOMPARE(line.quantity(), 3.0);
        QCOMPARE(line.discountPercent(), 10.0);
        QCOMPARE(line.remarkLines(), QStringList{QStringLiteral("marad")});
    }

    // A rate that is gone is never replaced by another: an article picked with a rate deleted
    // since is refused with a sentence and the line stays as it was; a line whose rate is gone
    // is refused at OK until a rate of the list is chosen.
    void missingRateRefused_data()
    {
        // step tells what the test does to the dialog: pick hands over an article, ok presses OK
        // at once, and choose sets a valid rate before OK.
        QTest::addColumn<QString>("step");
        QTest::addColumn<QString>("message");
        QTest::newRow("article picked with a deleted rate")
            << "pick"
            << "The VAT rate of the item \"Kanóc\" no longer exists. Set the item's VAT rate in the item's window first.";
        QTest::newRow("OK on a line at a deleted rate")
            << "ok"
            << "The line's VAT rate \"18 %\" no longer exists. Choose one of the VAT rates.";
        QTest::newRow("OK after choosing a rate") << "choose"
                                                  << "";
    }
    void missingRateRefused()
    {
        QFETCH(QString, step);
        QFETCH(QString, message);
        MessageRecorder messages;
        DocumentItem line = complete();
        // Id 9 is not in the dialog's list, which has only 1 and 2. The rest of the line is
        // complete, so the rate alone can make the OK fail. Its name is 18%, while the message
        // writes 18 %.
        line.setVat(TB::Vat(9, QStringLiteral("18%"), 0, 18));
        // The dialog changes the line in place, so a copy is taken to compare with after the
        // refused article.
        const DocumentItem before = line;
        TB::DocumentItemEditorDlg dialog(rates());
        dialog.editLine(&line, false);
        if (step == QLatin1String("pick")) {
            TB::Trunk article;
            article.setId(QStringLiteral("KAN01"));
            article.setName(QStringLiteral("Kanóc"));
            article.setUnit(QStringLiteral("db"));
            article.setSalesPrice(800);
            // The article's rate is missing from the list as well. Code and price must then stay
            // too, since an article is taken over as a whole or not at all.
            article.setVatRate(9);
            dialog.onItemSelectInTrunkDlg(article);
            QCOMPARE(line.itemCode(), before.itemCode());
            QCOMPARE(line.price(), before.price());
            QCOMPARE(line.vat().getId(), 9);
            QCOMPARE(line.vat().percentage(), 18.0);
        } else {
            // Choosing rate 1 is all it takes to make the line acceptable again. Without a choice
            // the OK is refused, and the line is still at rate 9 afterwards.
            if (step == QLatin1String("choose"))
                QVERIFY(dialog.lineModel()->setData(dialog.lineModel()->index(LineModel::Vat, 0), 1, Qt::UserRole));
            dialog.accept();
            QCOMPARE(dialog.result(), int(message.isEmpty() ? QDialog::Accepted : QDialog::Rejected));
            QCOMPARE(line.vat().getId(), message.isEmpty() ? 1 : 9);
        }
        QCOMPARE(messages.messages.size(), message.isEmpty() ? 0 : 1);
        if (!message.isEmpty()) {
            QCOMPARE(messages.messages.first().kind, TB::MessageKind::Warning);
            QCOMPARE(messages.messages.first().text, message);
        }
    }

    // The "..." beside the item code stays whatever the dialog refuses or takes: the OK of an
    // empty new line, an article picked, both in turn.
    void pickerButtonStays_data()
    {
        // The steps of one row run one after another in the same dialog, so the last row also
        // checks the button after a refusal that follows a picked article.
        QTest::addColumn<QStringList>("steps");
        QTest::newRow("refused OK") << QStringList{"ok"};
        QTest::newRow("picked article") << QStringList{"pick"};
        QTest::newRow("refused, picked, refused") << QStringList{"ok", "pick", "empty", "ok"};
    }
    void pickerButtonStays()
    {
        QFETCH(QStringList, steps);
        MessageRecorder messages;
        DocumentItem line;
        TB::DocumentItemEditorDlg dialog(rates());
        dialog.editLine(&line, true);
        QVERIFY(dialog.itemPickerButton());
        TB::Trunk article;
        article.setId(QStringLiteral("KAN01"));
        article.setName(QStringLiteral("Kanóc"));
        article.setUnit(QStringLiteral("db"));
        // Rate 1 is in the dialog's list; with a missing one the article would be refused and the
        // code would not arrive in the line.
        article.setVatRate(1);
        for (const QString& step : std::as_const(steps)) {
            if (step == QLatin1String("ok")) {
                dialog.accept();
                QCOMPARE(dialog.result(), int(QDialog::Rejected));
                QVERIFY(!messages.messages.isEmpty());
                QCOMPARE(messages.messages.last().kind, TB::MessageKind::Warning);
            } else if (step == QLatin1String("pick")) {
                dialog.onItemSelectInTrunkDlg(article);
                QCOMPARE(line.itemCode(), QStringLiteral("KAN01"));
            } else {
                // Takes the item code away behind the model's back and has the model refresh, so
                // that the next OK is refused again because of the missing code.
                line.setItemCode(QString());
                dialog.lineModel()->refresh();
            }
            // The button is asked for again after each step instead of using an earlier pointer,
            // so the check concerns whatever stands in the cell now.
            QPushButton* button = dialog.itemPickerButton();
            QVERIFY2(button, qPrintable(step));
            // The dialog is never shown in this test, so isVisible() would be false for the button
            // anyway. isHidden() tells whether the button itself was hidden.
            QVERIFY(!button->isHidden());
            QCOMPARE(button->text(), QStringLiteral("..."));
        }
    }

    // The "..." beside the item code opens the item window with its articles listed, the line's
    // article selected among them; Select hands over what is selected there, and nothing when
    // nothing is.
    void pickerShowsItsList_data()
    {
        QTest::addColumn<QString>("lineCode");
        QTest::addColumn<QString>("selected"); // when it opens; "" none
        QTest::addColumn<QString>("chosen");   // the row the user then selects; "" none
        QTest::addColumn<QString>("filled");   // the line's code after Select; "" refused
        QTest::newRow("new line") << ""
                                  << ""
                                  << ""
                                  << "";
        QTest::newRow("new line, an article chosen") << ""
                                                     << ""
                                                     << "KAN01"
                                                     << "KAN01";
        QTest::newRow("the line's article") << "GYE01"
                                            << "GYE01"
                                            << ""
                                            << "GYE01";
        QTest::newRow("another article chosen") << "GYE01"
                                                << "GYE01"
                                                << "TAL01"
                                                << "TAL01";
        QTest::newRow("a code of no article") << "NINCS"
                                              << ""
                                              << ""
                                              << "";
    }
    void pickerShowsItsList()
    {
        QFETCH(QString, lineCode);
        QFETCH(QString, selected);
        QFETCH(QString, chosen);
        QFETCH(QString, filled);
        if (!useArticles(QStringLiteral("QSQLITE")))
            return;
        MessageRecorder messages;
        DocumentItem line = complete();
        line.setItemCode(lineCode);
        // The picker hands over articles from the database, so the dialog works with the stored
        // rates and not with the two held in memory.
        TB::DocumentItemEditorDlg dialog(storedRates());
        dialog.editLine(&line, lineCode.isEmpty());
        dialog.show();
        QVERIFY(dialog.itemPickerButton());
        dialog.itemPickerButton()->click();
        // QPointer turns null when the window is deleted. The checks after Select use this to tell
        // a picker that has closed from one that stayed open.
        QPointer<TB::TrunkItemEditorDlg> picker = openPicker();
        QVERIFY(picker);
        QVERIFY(picker->btnSelect->isEnabled());
        QCOMPARE(picker->twMain->currentWidget(), picker->tabSearch);
        QTableWidget* results = picker->searchPanel()->twResult;
        // All three articles are listed whatever code the line has. The code decides only which
        // row is selected, and a code of no article, such as NINCS, selects none.
        QCOMPARE(results->rowCount(), 3);
        const QModelIndexList marked = results->selectionModel()->selectedRows();
        QCOMPARE(marked.size(), selected.isEmpty() ? 0 : 1);
        if (!selected.isEmpty())
            QCOMPARE(marked.first().row(), resultRow(picker, selected));
        if (!chosen.isEmpty())
            results->selectRow(resultRow(picker, chosen));

        picker->btnSelect->click();
        // Carries out the deletions put off with deleteLater now, without waiting for the event
        // loop. Only after this does the pointer show whether Select has closed the picker.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        if (filled.isEmpty()) {
            QVERIFY(picker);
            QVERIFY2(messages.contains(QStringLiteral("Choose an article first")), qPrintable(messages.all()));
            QCOMPARE(line.itemCode(), lineCode);
            QCOMPARE(line.getName(), QStringLiteral("Gyertya"));
            // After a refused Select the picker is still open. It is deleted here so that
            // openPicker() cannot find it in the next data row.
            delete picker.data();
        } else {
            QVERIFY2(!picker, qPrintable(messages.all()));
            QCOMPARE(line.itemCode(), filled);
            // The line starts with the name Gyertya in all rows, so the name proves the takeover
            // for KAN01 and TAL01; for GYE01 it is the same before and after.
            QCOMPARE(line.getName(), filled == QLatin1String("GYE01")   ? QStringLiteral("Gyertya")
                                     : filled == QLatin1String("KAN01") ? QStringLiteral("Kanóc")
                                                                        : QStringLiteral("Tálca"));
            QCOMPARE(messages.messages.size(), 0);
        }
    }

    // An item code typed into the line and left with Tab or Return fills the line as the picker
    // does (quantity, discount and description stay); a code of no article is said so and the
    // line keeps it as typed; the code left as it was asks nothing.
    void typedItemCode_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("name");
        QTest::addColumn<double>("price");
        QTest::addColumn<QString>("said");
        const QString unknown = QStringLiteral("No item has the storage code %1. The line keeps the code as typed: choose an "
                                               "item with the \"...\" button, or fill in the line's name, unit and price.");
        // Each case runs once with Tab and once with Return, which makes eight rows. The key's
        // name goes into the row title to keep the titles distinct.
        for (const auto& [keyName, key] : {std::pair{"Tab", int(Qt::Key_Tab)}, std::pair{"Return", int(Qt::Key_Return)}}) {
            // The name is copied by an init capture, because a C++17 lambda cannot capture a
            // structured binding directly.
            const auto row = [keyName = keyName](const char* name) -> QTestData& {
                return QTest::addRow("%s, %s", name, keyName);
            };
            row("known") << "KAN01" << key << "KAN01"
                         << "Kanóc" << 800.0 << "";
            // The line gets the code as the article has it, KAN01, and not the lower-case text
            // that was typed.
            row("known, lower case") << "kan01" << key << "KAN01"
                                     << "Kanóc" << 800.0 << "";
            row("unknown") << "NINCS" << key << "NINCS"
                           << "Gyertya" << 100.0 << unknown.arg(QStringLiteral("NINCS"));
            // AB01 is not among the stored articles, so looking it up would bring the warning.
            // Silence here shows that an unchanged code is not looked up.
            row("left as it was") << "AB01" << key << "AB01"
                                  << "Gyertya" << 100.0 << "";
        }
    }
    void typedItemCode()
    {
        QFETCH(QString, typed);
        QFETCH(int, key);
        if (!useArticles(QStringLiteral("QSQLITE")))
            return;
        MessageRecorder messages;
        DocumentItem line = complete();
        line.setQuantity(3);
        line.setDiscountPercent(10);
        line.setRemarkLines({QStringLiteral("marad")});
        TB::DocumentItemEditorDlg dialog(storedRates());
        dialog.editLine(&line, false);
        dialog.show();
        QTableView* view = dialog.tviewItemEditor;
        const QModelIndex cell = dialog.lineModel()->index(LineModel::ItemCode, 0);
        view->setCurrentIndex(cell);
        view->edit(cell);
        auto* edit = qobject_cast<QLineEdit*>(view->indexWidget(cell));
        QVERIFY(edit);
        edit->selectAll();
        QTest::keyClicks(edit, typed);
        QTest::keyClick(edit, Qt::Key(key));
        // The cell's editor is closed a little after the key, so the test waits until it is gone
        // and then lets the remaining events run before it reads the line.
        QTRY_VERIFY(!view->indexWidget(cell));
        QCoreApplication::processEvents();

        QFETCH(QString, code);
        QFETCH(QString, name);
        QFETCH(double, price);
        QFETCH(QString, said);
        QCOMPARE(line.itemCode(), code);
        QCOMPARE(line.getName(), name);
        QCOMPARE(line.price(), price);
        QCOMPARE(line.quantity(), 3.0);
        QCOMPARE(line.discountPercent(), 10.0);
        QCOMPARE(line.remarkLines(), QStringList{QStringLiteral("marad")});
        QCOMPARE(dialog.lineModel()->data(cell).toString(), code);
        // Tab went on to the "..." beside, Return stayed, whether or not the line was filled.
        QCOMPARE(view->currentIndex(), dialog.lineModel()->index(LineModel::ItemCode, key == Qt::Key_Tab ? 1 : 0));
        // all() joins the recorded texts, so an empty string alone could hide a message without
        // text. The next check therefore also compares whether there were messages at all.
        QCOMPARE(messages.all(), said);
        QCOMPARE(messages.messages.isEmpty(), said.isEmpty());
        if (!said.isEmpty())
            QCOMPARE(messages.messages.first().kind, TB::MessageKind::Warning);
        // Return in the cell confirms the code only; it must not reach the dialog's default button
        // and close the editor.
        QVERIFY(dialog.isVisible());
    }

    void okNeedsTheDocumentsRight_data()
    {
        QTest::addColumn<QString>("rights");
        QTest::addColumn<bool>("ok");
        QTest::newRow("Documents") << TB::User::allRights() << true;
        QTest::newRow("query only") << TB::User::RIGHT_QUERY << false;
    }
    void okNeedsTheDocumentsRight()
    {
        QFETCH(QString, rights);
        QFETCH(bool, ok);
        // Replaces the user set by init. This has to come before the dialog is built, as the
        // button is read right after construction with nothing in between that would update it.
        SharedDatabases::actAs(QStringLiteral("bela"), rights);
        TB::DocumentItemEditorDlg dialog(rates());
        QCOMPARE(dialog.buttonBox->button(QDialogButtonBox::Ok)->isEnabled(), ok);
    }
};

// The class is declared with Q_OBJECT in a .cpp file, so the code moc generates for it is included
// below, after the full class definition that it needs.
TB_REGISTER_TEST(LineEditorTest)
#include "tst_LineEditor.moc"
