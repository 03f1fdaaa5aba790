/*
 * Drives the real export dialog through its widgets, found by object name, and checks what it
 * shows, remembers and writes. Before every test row a fresh ini file and the company data are set
 * up and the program's settings are pointed at that ini; afterwards all of it is taken down again.
 * The exporting tests save three invoices, put a file with known content at the target, press
 * Generate and then compare the status line and the file. Opening, calendar, file choice and
 * closing are tested without saved invoices.
 */
#include "TestRegistry.h"
#include "TestSupport.h"

#include "AuditTestSupport.h"
#include "DocumentFixture.h"
#include "KM/PrintDialogs.h"
#include "NumberTyping.h"
#include "TB/audit/gui/TaxOfficeExportDialog.h"
#include "TB/foundation/DBConnection.h"
#include "TB/foundation/Settings.h"

#include <QCalendarWidget>
#include <QDateEdit>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>
#include <memory>

using namespace AuditFiles;
using TB::TaxOfficeExportDialog;

namespace {

// Finds a widget by type and object name together, so a widget of another type under the same name
// counts as missing. A miss ends the whole run through qFatal, which is why callers use the result
// without a null check.
template <typename T>
T* child(QWidget* dialog, const char* name)
{
    T* widget = dialog->findChild<T*>(QLatin1String(name));
    if (!widget)
        qFatal("no widget %s", name);
    return widget;
}

// Finds the calendar only while it is a window of its own; one embedded in another widget is not
// among the top-level widgets. Returns null when there is none, so the caller has to check before
// using it.
QCalendarWidget* calendarWindow()
{
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* calendar = qobject_cast<QCalendarWidget*>(widget))
            return calendar;
    return nullptr;
}

// Known bytes that stand for an earlier export. A test compares the file with them afterwards:
// equal means the run left the file alone, different means it was written.
const QByteArray previousContent = QByteArrayLiteral("<szamlak>previous export</szamlak>\n");

QString status(QWidget* dialog) { return child<QLabel>(dialog, "labelExportStatus")->text(); }

// Which fields of the two modes can be used: start date, end date, year, first and last number.
QList<bool> enabledFields(QWidget* dialog)
{
    // The five flags are compared as one list, so their order matters: date mode reads true, true,
    // false, false, false and number mode the reverse.
    return {child<QDateEdit>(dialog, "dateEditExportStart")->isEnabled(),
            child<QDateEdit>(dialog, "dateEditExportEnd")->isEnabled(),
            child<QSpinBox>(dialog, "spinBoxYearAccounting")->isEnabled(),
            child<QLineEdit>(dialog, "lineEditExportStartInvoiceID")->isEnabled(),
            child<QLineEdit>(dialog, "lineEditExportEndInvoiceID")->isEnabled()};
}

} // namespace

// Holds what one test row needs: the settings, the dialog and a temporary folder. The folder lives
// as long as the test object, while the settings object and the dialog are made anew and dropped
// between rows.
class TaxOfficeExportDialogTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<QSettings> ini;
    std::unique_ptr<TaxOfficeExportDialog> dialog;
    QTemporaryDir folder;

    // Opens a dialog and keeps it until the next call or cleanup(). A second call destroys the
    // dialog of the first, so a pointer from an earlier call must not be used after it.
    TaxOfficeExportDialog* open()
    {
        // The new dialog is constructed before the assignment destroys the old one, so for a
        // moment both exist.
        dialog = std::make_unique<TaxOfficeExportDialog>(&TB::mainDbConnection);
        // Owned by the test, not by its own close.
        dialog->setAttribute(Qt::WA_DeleteOnClose, false);
        return dialog.get();
    }

    // Three invoices of this year (2024), numbered 1 to 3, issued on 1 and 5 February and 5 March.
    static bool saveInvoices()
    {
        // With the clock at 5 March 2024 the proposed range runs from 5 February to 5 March. The
        // first invoice lies before it and the other two lie exactly on its ends, so an export by
        // date finds 2 and proves both ends inclusive.
        for (const QDate& day : {QDate(2024, 2, 1), QDate(2024, 2, 5), QDate(2024, 3, 5)}) {
            TB::Document invoice = Docs::invoice(1);
            invoice.setIssueDate(day);
            invoice.customer().publicPlaceName = QStringLiteral("Piac");
            // Stops at the first invoice that cannot be saved; callers wrap the call in QVERIFY,
            // because the expected counts hold only with all three stored.
            if (!Docs::save(invoice))
                return false;
        }
        return true;
    }

    // The file of an export before, "audit.xml" in the folder; its path.
    static QString previousExport(const QTemporaryDir& dir)
    {
        // Writes the file anew for each caller, so the comparison with previousContent starts from
        // equality.
        const QString path = dir.filePath(QStringLiteral("audit.xml"));
        writeFile(path, previousContent);
        return path;
    }

    // Gives an empty string when the key was not stored, which is how the tests see that nothing
    // was remembered.
    QString rememberedName() const { return ini->value(QStringLiteral("TaxOfficeExportDialog/ExportFileName")).toString(); }

private Q_SLOTS:
    void init()
    {
        Docs::setUpCompany();
        ini = std::make_unique<QSettings>(folder.filePath(QStringLiteral("test.ini")), QSettings::IniFormat);
        // The ini file stays in the shared folder between rows, so a file name stored by one row
        // would otherwise be proposed in the next.
        ini->clear();
        // The program gets a plain pointer and the test keeps ownership, so cleanup() has to take
        // the pointer back before the object goes.
        TB::settings.iniSettings = ini.get();
    }
    void cleanup()
    {
        // The dialog goes first, while the settings and the replaced print dialogs are still in
        // place for its destructor.
        dialog.reset();
        KM::setPrintDialogs({});
        // Cleared before the settings object is destroyed, so that the program is not left with a
        // dangling pointer.
        TB::settings.iniSettings = nullptr;
        ini.reset();
        Docs::tearDown();
    }

    void opening_data()
    {
        // An empty remembered name means that no key is stored at all, which is the state of a
        // first start.
        QTest::addColumn<QString>("remembered");
        QTest::addColumn<QDate>("today");
        QTest::newRow("first time") << QString() << QDate(2024, 3, 5);
        // A first number typed in January finds the invoices of the new year.
        QTest::newRow("remembered file, new year") << "/srv/audit/2024.xml" << QDate(2031, 1, 2);
    }
    // Dates of the last month, this year's numbers, the remembered file or one in the home
    // folder; the date mode.
    void opening()
    {
        QFETCH(QString, remembered);
        QFETCH(QDate, today);
        // The clock is set before the dialog opens, because the dates and the year checked below
        // are those proposed on opening.
        Docs::setToday(today);
        if (!remembered.isEmpty())
            ini->setValue(QStringLiteral("TaxOfficeExportDialog/ExportFileName"), remembered);
        TaxOfficeExportDialog* d = open();
        QCOMPARE(d->windowTitle(), QStringLiteral("Export data for tax office"));
        QCOMPARE(child<QLineEdit>(d, "lineEditExportFileName")->text(),
                 remembered.isEmpty() ? QDir::homePath() + QStringLiteral("/export.xml") : remembered);
        QCOMPARE(child<QDateEdit>(d, "dateEditExportEnd")->date(), today);
        // The month is counted back by the calendar: 5 March 2024 gives 5 February, and 2 January
        // 2031 gives 2 December 2030. In that second row the start date falls in the old year
        // while the year field already shows 2031.
        QCOMPARE(child<QDateEdit>(d, "dateEditExportStart")->date(), today.addMonths(-1));
        QVERIFY(child<QRadioButton>(d, "radioButtonExportByDate")->isChecked());
        QCOMPARE(enabledFields(d), (QList<bool>{true, true, false, false, false}));
        QCOMPARE(child<QSpinBox>(d, "spinBoxYearAccounting")->value(), today.year());
        QCOMPARE(status(d), QString());

        // Switching there and back shows that the two groups of fields exclude each other both
        // ways, not only in the state set on opening.
        child<QRadioButton>(d, "radioButtonExportByInvoiceID")->click();
        QCOMPARE(enabledFields(d), (QList<bool>{false, false, true, true, true}));
        child<QRadioButton>(d, "radioButtonExportByDate")->click();
        QCOMPARE(enabledFields(d), (QList<bool>{true, true, false, false, false}));
        QVERIFY(child<QToolButton>(d, "toolButtonSelectStartDate")->isEnabled());
    }

    // The one calendar window fills the date whose button opened it, within the other date.
    void calendar()
    {
        TaxOfficeExportDialog* d = open();
        d->show();
        child<QToolButton>(d, "toolButtonSelectEndDate")->click();
        QCalendarWidget* calendar = calendarWindow();
        // The null check comes first, so a missing calendar fails the test here and is not
        // dereferenced by the lines below.
        QVERIFY(calendar && calendar->isVisible());
        QCOMPARE(calendar->windowTitle(), QStringLiteral("End date"));
        QCOMPARE(calendar->selectedDate(), QDate(2024, 3, 5));
        // While the end date is being chosen, the start date, 5 February, is the earliest day
        // offered.
        QCOMPARE(calendar->minimumDate(), QDate(2024, 2, 5));
        // Emits the calendar's own signal in place of a mouse click on a day. 31 March lies after
        // the clock's 5 March, so an end date in the future is accepted.
        emit calendar->clicked(QDate(2024, 3, 31));
        QVERIFY(!calendar->isVisible());
        QCOMPARE(child<QDateEdit>(d, "dateEditExportEnd")->date(), QDate(2024, 3, 31));

        // The pointer found at the first opening is used again, which shows that the start button
        // brings up the same window with a new title and new limits.
        child<QToolButton>(d, "toolButtonSelectStartDate")->click();
        QVERIFY(calendar->isVisible());
        QCOMPARE(calendar->windowTitle(), QStringLiteral("Start date"));
        // The upper limit is the end date just picked, 31 March, and not the one proposed on
        // opening.
        QCOMPARE(calendar->maximumDate(), QDate(2024, 3, 31));
        QCOMPARE(calendar->minimumDate(), QDate(2024, 2, 5));
        emit calendar->clicked(QDate(2024, 3, 1));
        QCOMPARE(child<QDateEdit>(d, "dateEditExportStart")->date(), QDate(2024, 3, 1));
        QCOMPARE(child<QDateEdit>(d, "dateEditExportEnd")->date(), QDate(2024, 3, 31));

        // A click after the window was closed otherwise fills nothing.
        emit calendar->clicked(QDate(2024, 3, 2));
        // Both dates are checked, since a late click could land in whichever field the calendar
        // served last.
        QCOMPARE(child<QDateEdit>(d, "dateEditExportStart")->date(), QDate(2024, 3, 1));
        QCOMPARE(child<QDateEdit>(d, "dateEditExportEnd")->date(), QDate(2024, 3, 31));
    }

    void chooseFile_data()
    {
        // An empty answer is what Qt's file dialogs give when the user cancels.
        QTest::addColumn<QString>("chosen");
        QTest::newRow("chosen") << "/srv/audit/2024-03.xml";
        QTest::newRow("cancelled") << QString();
    }
    // A chosen file is remembered for the next opening; a cancelled choice changes nothing.
    void chooseFile()
    {
        QFETCH(QString, chosen);
        // Stored before the dialog opens, so that it starts with this file and has a folder to
        // offer.
        ini->setValue(QStringLiteral("TaxOfficeExportDialog/ExportFileName"), QStringLiteral("/home/anna/exports/old.xml"));
        QStringList asked;
        KM::PrintDialogs seams;
        // Stands in for the file dialog and notes what it was asked. It refers to locals of this
        // function, so it may be called only while the function runs; cleanup() then replaces it
        // with an empty set.
        seams.saveFileNameIn = [&](QWidget*, const QString& caption, const QString& folder, const QString& filter) {
            asked << caption << folder << filter;
            return chosen;
        };
        KM::setPrintDialogs(seams);
        TaxOfficeExportDialog* d = open();
        child<QToolButton>(d, "toolButtonBrowseExportFile")->click();
        // The folder offered is that of the remembered file, without its name. As every call adds
        // three strings, the comparison also shows that the user was asked exactly once.
        QCOMPARE(asked, (QStringList{"Please select the export file", "/home/anna/exports", "XML file (*.xml)"}));
        const QString expected = chosen.isEmpty() ? QStringLiteral("/home/anna/exports/old.xml") : chosen;
        QCOMPARE(child<QLineEdit>(d, "lineEditExportFileName")->text(), expected);
        QCOMPARE(rememberedName(), expected);
        // This opens a second dialog and destroys the first, so d is dangling from here on. The
        // new one reads the name from the settings, which proves that the choice outlives the
        // dialog.
        QCOMPARE(child<QLineEdit>(open(), "lineEditExportFileName")->text(), expected);
    }

    void generate_data()
    {
        // An empty firstNumber goes with the date rows, which do not use it. In message, %1 stands
        // for the path, which is known only once the temporary folder exists.
        QTest::addColumn<bool>("byDate");
        QTest::addColumn<QString>("firstNumber");
        QTest::addColumn<QString>("target");
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("written");
        QTest::newRow("by date") << true << QString() << "audit.xml"
                                 << "2 invoices exported to %1 successfully!" << true;
        // The last number is 2 in all number rows, so a first number of 2 leaves a range of one
        // invoice.
        QTest::newRow("by number") << false << "2"
                                   << "audit.xml"
                                   << "1 invoices exported to %1 successfully!" << true;
        QTest::newRow("number in letters") << false << "abc"
                                           << "audit.xml"
                                           << "The invoice numbers must be whole numbers." << false;
        QTest::newRow("no file name") << true << QString() << ""
                                      << "Please choose the file to export to." << false;
        // The target "." is the temporary folder itself, and a folder cannot be opened as a file
        // for writing.
        QTest::newRow("file cannot be written") << true << QString() << "."
                                                << "Unable to write %1" << false;
    }
    // Every run ends with a sentence in the status line; a failed run leaves the previous file.
    // A name typed into the field is used but not remembered.
    void generate()
    {
        if (!haveXmllint())
            QSKIP("xmllint is not installed");
        QFETCH(bool, byDate);
        QFETCH(QString, firstNumber);
        QFETCH(QString, target);
        QFETCH(QString, message);
        QFETCH(bool, written);
        if (!Docs::useDatabase(QStringLiteral("QSQLITE")))
            return;
        QVERIFY(saveInvoices());
        QTemporaryDir dir;
        const QString previous = previousExport(dir);
        // Cleaning turns a target of "." into the plain path of the folder, the form the expected
        // message is built with. An empty target stays empty and is not joined to the folder.
        const QString path = target.isEmpty() ? QString() : QDir::cleanPath(dir.filePath(target));
        TaxOfficeExportDialog* d = open();
        // A leftover text makes the status check strict: a run that forgot to write its sentence
        // would still show this one.
        child<QLabel>(d, "labelExportStatus")->setText(QStringLiteral("result of the run before"));
        child<QLineEdit>(d, "lineEditExportFileName")->setText(path);
        if (!byDate) {
            // The year as proposed: the clock's, 2024.
            child<QRadioButton>(d, "radioButtonExportByInvoiceID")->click();
            child<QLineEdit>(d, "lineEditExportStartInvoiceID")->setText(firstNumber);
            child<QLineEdit>(d, "lineEditExportEndInvoiceID")->setText(QStringLiteral("2"));
        }
        // The expected critical message must be announced before the click that causes it. QTest
        // also fails the row if the message does not come.
        if (target == QLatin1String("."))
            QTest::ignoreMessage(QtCriticalMsg, QRegularExpression(QStringLiteral("^Unable to (open|write)")));
        child<QPushButton>(d, "pushButtonGenerate")->click();

        // The path is filled in only where the sentence has a place for it, since arg() on a text
        // without a marker prints a warning of its own.
        QCOMPARE(status(d), message.contains(QLatin1String("%1")) ? message.arg(QDir::toNativeSeparators(path)) : message);
        // Reads the earlier file and not the path typed, so the rows with no name or with a folder
        // also prove that this file was left alone.
        const QByteArray content = readFile(previous);
        QCOMPARE(content == previousContent, !written);
        if (written) {
            const auto [valid, messages] = validate(previous);
            QVERIFY2(valid, qPrintable(messages));
        }
        // The ini was cleared before the row, so any name found here would have been stored by
        // this run.
        QCOMPARE(rememberedName(), QString());
    }

    void yearKeptOrRefused_data()
    {
        // The keys go into the year field. The expected refusal is empty for a year that is
        // accepted.
        QTest::addColumn<QString>("keys");
        QTest::addColumn<bool>("paste");
        QTest::addColumn<bool>("byDateAfter");
        QTest::addColumn<QString>("refusal"); // beside the field
        QTest::addColumn<QString>("message"); // in the status line after Generate
        QTest::addColumn<bool>("written");
        const QString field = QStringLiteral("Year of the invoice numbers: ");
        // A refused row expects the same sentence twice, beside the field and in the status line,
        // and expects the file to stay as it was.
        const auto refusedRow = [](const char* name, const QString& keys, bool paste, const QString& refusal) {
            QTest::newRow(name) << keys << paste << false << refusal << refusal << false;
        };
        QTest::newRow("this year") << "2024" << false << false << ""
                                   << "1 invoices exported to %1 successfully!" << true;
        // A well-formed year without invoices is no refusal: the field accepts it, and only the
        // search comes back empty. The earlier file must survive this as well.
        QTest::newRow("another year") << "2023" << false << false << ""
                                      << "No invoice was found in the chosen range, nothing was written." << false;
        refusedRow("letter after the digits", "2024x", false, field + "only digits can be typed.");
        // An empty text has no keys to press, so this row goes the way of pasting.
        refusedRow("emptied", "", true, field + "type a number.");
        // The limits are written with digits grouped by a no-break space. The escape takes exactly
        // four hexadecimal digits, 00A0, so the 015 after it is plain text and the number reads 2
        // 015.
        refusedRow("zero", "0", false, field + "at least 2\u00A0015 must be typed.");
        refusedRow("too large", "70000", false, field + "at most 2\u00A0099 can be typed.");
        // The blank leaves a last group of two digits, 24, where a group must have three.
        refusedRow("misgrouped", "20 24", false, field + "digits can only be grouped by three, as in 1 234 567.");
        // The dates are exported; the year counts for nothing then.
        QTest::newRow("refused, then by date") << "2024x" << false << true << field + "only digits can be typed."
                                               << "2 invoices exported to %1 successfully!" << true;
    }
    // The year typed key by key is exported as typed; a text that is no year stays in the field,
    // marked, and Generate refuses it naming the field, so that nothing is exported of the year
    // shown before (this year's, whose invoices exist).
    void yearKeptOrRefused()
    {
        if (!haveXmllint())
            QSKIP("xmllint is not installed");
        QFETCH(QString, keys);
        QFETCH(bool, paste);
        QFETCH(bool, byDateAfter);
        QFETCH(QString, refusal);
        QFETCH(QString, message);
        QFETCH(bool, written);
        if (!Docs::useDatabase(QStringLiteral("QSQLITE")))
            return;
        QVERIFY(saveInvoices());
        QTemporaryDir dir;
        const QString path = previousExport(dir);
        TaxOfficeExportDialog* d = open();
        d->show();
        child<QLineEdit>(d, "lineEditExportFileName")->setText(path);
        // The mode is switched before anything is typed, because the year and the numbers are
        // disabled in date mode.
        child<QRadioButton>(d, "radioButtonExportByInvoiceID")->click();
        // First and last number are both 2, so the outcome depends on the year alone: one invoice
        // in 2024 and none in 2023.
        child<QLineEdit>(d, "lineEditExportStartInvoiceID")->setText(QStringLiteral("2"));
        child<QLineEdit>(d, "lineEditExportEndInvoiceID")->setText(QStringLiteral("2"));
        auto* year = child<QSpinBox>(d, "spinBoxYearAccounting");
        const TypedInto typed = typeInto(year, keys, paste, Then::Leave);
        // Every key stays where it was typed, and a refusal is said beside the field at once.
        QCOMPARE(typed.shown, keys);
        QCOMPARE(typed.refusal, refusal);
        // Leaves the refused text in the now disabled year field and exports by date, which must
        // then succeed.
        if (byDateAfter)
            child<QRadioButton>(d, "radioButtonExportByDate")->click();
        child<QPushButton>(d, "pushButtonGenerate")->click();
        QCOMPARE(status(d), message.contains(QLatin1String("%1")) ? message.arg(QDir::toNativeSeparators(path)) : message);
        QCOMPARE(readFile(path) == previousContent, !written);
        // Generate must not tidy the field either: the text typed is still there after an export,
        // a refusal or a change of mode.
        QCOMPARE(year->text(), keys);
    }

    // The window deletes itself when it is closed.
    void closing()
    {
        // Made directly and not through open(), which switches off the deletion on close that is
        // tested here. QPointer turns null by itself when the dialog is destroyed.
        QPointer<TaxOfficeExportDialog> d = new TaxOfficeExportDialog(&TB::mainDbConnection);
        d->show();
        child<QPushButton>(d, "pushButtonCancel")->click();
        // Qt deletes a window closed this way later, from the event loop, so the test keeps
        // processing events until the pointer is null or the time is up.
        QTRY_VERIFY_WITH_TIMEOUT(d.isNull(), kWaitLimitMs);
    }
};

TB_REGISTER_TEST(TaxOfficeExportDialogTest)
#include "tst_TaxOfficeExportDialog.moc"
