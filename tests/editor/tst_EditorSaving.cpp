/*
 * Exercises saving, copying and printing of documents through the functions of
 * TB::DocumentEditing, without opening an editor window. A typical test builds a document with the
 * Docs helpers, fills a request through saving(), hands both to saveDocument and then compares the
 * object as well as its stored row. init and cleanup run around each data row, and expected values
 * such as serial number 1 rely on the row starting without documents of its own. Tests that write
 * files lend TB::settings a local ini object and take the pointer back before their final checks.
 * The print test passes a callback in place of a printer, which records what it is asked for and
 * stops where the row says.
 */
#include "TestRegistry.h"
#include "TestSupport.h"

#include "EditorFixture.h"
#include "TB/editor/DocumentEditing.h"
#include "TB/foundation/MessageService.h"
#include "TB/foundation/Settings.h"
#include "TB/issuing/DocumentState.h"
#include "TB/issuing/Issuer.h"
#include "TB/printing/DocumentFormats.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QSettings>
#include <QtTest>

using TB::Document;
namespace Editing = TB::DocumentEditing;

namespace {
// Two delivery notes of the company, stored; their ids.
QList<int> storeDeliveryNotes()
{
    // An empty list stands for a failed save, so the caller has to check for two ids before it
    // uses them.
    QList<int> ids;
    for (int i = 0; i < 2; ++i) {
        Document note = Docs::ofKind(Document::BusinessDocument, Document::DeliveryNote);
        note.setFormatId(2002);
        if (!Docs::save(note))
            return {};
        ids << note.getId();
    }
    return ids;
}

// A save as the editor asks it, with every tax number confirmed.
Editing::SaveRequest saving(bool forContinue, bool paid, bool fromDeliveryNotes)
{
    // The booking year is not among the arguments: a test that needs an answer to that question
    // sets request.bookingYear itself afterwards, as bookingYear does.
    Editing::SaveRequest request;
    request.forContinue = forContinue;
    request.paid = paid;
    request.fromDeliveryNotes = fromDeliveryNotes;
    request.taxpayerCheck = acceptingTaxpayerCheck();
    return request;
}

QList<int> savedStates(const QList<int>& ids)
{
    // The states come back in the order of the ids, one query per id, so that a caller can compare
    // them with a fixed list whatever order the database keeps its rows in.
    QList<int> result;
    for (int id : ids)
        result << Docs::value(QStringLiteral("SELECT FSTATUS FROM TBIZONYLATFEJ WHERE FAZONOSITO = ?"), {id}).toInt();
    return result;
}

}

class EditorSavingTest : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        // Qt Test calls init before each data row, not once per test function, so a row that
        // changed the company's data does not affect the next one.
        Docs::setUpCompany();
        // The format registry is global and outlives a test. It is filled only when empty, which
        // also restores it after outputFilesWritten has cleared it.
        if (TB::documentFormats.isEmpty()) {
            Document::initTypeNames();
            TB::DocumentFormats::registerBuiltIn();
        }
    }
    // Runs after a failed row as well, since a failing QVERIFY or QCOMPARE only returns from the
    // test function.
    void cleanup() { Docs::tearDown(); }

    // Issued on the last day of a year, fulfilled in the next: the user picks the year.
    void bookingYear_data()
    {
        QTest::addColumn<QString>("driver");
        QTest::addColumn<int>("answer");
        // The year expected in the stored row; 0 means that no save is expected at all.
        QTest::addColumn<int>("savedYear");
        for (const QString& driver : TestDatabase::drivers()) {
            QTest::newRow(qPrintable(driver + QStringLiteral(" fulfilment year"))) << driver << 2025 << 2025;
            QTest::newRow(qPrintable(driver + QStringLiteral(" issue year"))) << driver << 2024 << 2024;
            // An answer of -1 stands for the user giving up the question, which must end the save
            // with an error and store nothing.
            QTest::newRow(qPrintable(driver + QStringLiteral(" abort"))) << driver << -1 << 0;
        }
    }
    void bookingYear()
    {
        QFETCH(QString, driver);
        QFETCH(int, answer);
        QFETCH(int, savedYear);
        if (!EditorFixture::useDatabase(driver))
            return;
        Docs::setToday(QDate(2024, 12, 31));
        Document invoice = Docs::invoice();
        // The year is left open at 0, and the two dates fall into 2024 and 2025, so the dates
        // alone cannot settle it and needsBookingYearChoice has to report that.
        invoice.setYear(0);
        invoice.setIssueDate(QDate(2024, 12, 31));
        invoice.setFulfilmentDate(QDate(2025, 1, 2));
        QVERIFY(Editing::needsBookingYearChoice(invoice));
        Editing::SaveRequest request = saving(false, false, false);
        request.bookingYear = answer;
        QString error;
        const bool saved = Editing::saveDocument(invoice, request, Docs::db(), error);
        // Turns the expected year into the expected result: 2025 and 2024 must save, 0 must not.
        QCOMPARE(saved, savedYear > 0);
        if (!saved) {
            QCOMPARE(error, QStringLiteral("Document saving was aborted by the user!"));
            // The abort has to come before anything is written, so the table is still empty.
            QCOMPARE(Docs::count(), 0);
            return;
        }
        // The year is read back from the database, as the object alone would not show that the
        // chosen year was stored.
        QCOMPARE(Docs::value(QStringLiteral("SELECT FSZEV FROM TBIZONYLATFEJ WHERE FAZONOSITO = ?"), {invoice.getId()}).toInt(),
                 savedYear);
        // The document is the only one in the database, so it is the first of its year whichever
        // year was chosen.
        QCOMPARE(invoice.serialNumber(), 1);
    }

    // A numbered document saved again in another booking year takes a number of that year.
    void yearChangeRenumbers_data() { addDriverRows(); }
    void yearChangeRenumbers()
    {
        QFETCH(QString, driver);
        if (!EditorFixture::useDatabase(driver))
            return;
        Document pattern = Docs::ofKind(Document::BusinessDocument, Document::DeliveryNote);
        pattern.setFormatId(2002);
        QString error;
        // Saving to continue gives the document a temporary number below zero. The invoice-like
        // final saves further down still begin at 1, so the temporary number takes no place in
        // their series.
        QVERIFY2(Editing::saveDocument(pattern, saving(true, false, false), Docs::db(), error), qPrintable(error));
        const int temporary = pattern.serialNumber();
        QVERIFY(temporary < 0);
        Document later = Docs::ofKind(Document::BusinessDocument, Document::DeliveryNote);
        later.setFormatId(2002);
        // The first final save is booked in 2023, with the year and both dates agreeing, so no
        // booking year has to be asked for.
        later.setYear(2023);
        later.setIssueDate(QDate(2023, 6, 1));
        later.setFulfilmentDate(QDate(2023, 6, 1));
        QVERIFY2(Editing::saveDocument(later, saving(false, false, false), Docs::db(), error), qPrintable(error));
        QCOMPARE(later.year(), 2023);
        QCOMPARE(later.serialNumber(), 1);
        // Only the dates move to 2024; setYear is not called again. The save itself has to notice
        // that the year no longer fits and change it.
        later.setIssueDate(QDate(2024, 3, 5));
        later.setFulfilmentDate(QDate(2024, 3, 5));
        QVERIFY2(Editing::saveDocument(later, saving(false, false, false), Docs::db(), error), qPrintable(error));
        // The number is 1 in both years, because the document is the first final one in each. The
        // year is therefore what shows that the second save left the 2023 series.
        QCOMPARE(later.year(), 2024);
        QCOMPARE(later.serialNumber(), 1);
    }

    // The format decides the subtype; a payment method of 0 days makes a final save paid.
    void subtypeAndState_data()
    {
        QTest::addColumn<QString>("driver");
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("format");
        QTest::addColumn<bool>("forContinue");
        QTest::addColumn<bool>("paid");
        // The subtype and state expected in the stored row, not values given to the document.
        QTest::addColumn<int>("subtype");
        QTest::addColumn<int>("state");
        for (const QString& driver : TestDatabase::drivers()) {
            // Kept as a QByteArray so that adding a literal gives a row name newRow accepts
            // directly.
            const QByteArray d = driver.toUtf8();
            // The two pattern rows differ only in format: 2002 has to store subtype 21 and 1005
            // subtype 0.
            QTest::newRow(d + " pattern as delivery note") << driver << 99 << 2002 << true << false << 21 << 0;
            QTest::newRow(d + " pattern as invoice") << driver << 99 << 1005 << true << false << 0 << 0;
            QTest::newRow(d + " invoice paid at once") << driver << 1 << 1005 << false << true << 0 << 1;
            QTest::newRow(d + " invoice on credit") << driver << 1 << 1005 << false << false << 0 << 0;
            // Both flags are set here. Saving to continue wins over paid, so the state stays 0,
            // while the same invoice saved finally as paid gets 1.
            QTest::newRow(d + " save to continue never paid") << driver << 1 << 1005 << true << true << 0 << 0;
        }
    }
    void subtypeAndState()
    {
        QFETCH(QString, driver);
        QFETCH(int, type);
        QFETCH(int, format);
        QFETCH(bool, forContinue);
        QFETCH(bool, paid);
        QFETCH(int, subtype);
        QFETCH(int, state);
        if (!EditorFixture::useDatabase(driver))
            return;
        // Subtype 5 is a starting value that no row expects back, so a save that kept the
        // document's own subtype instead of taking the format's would fail in every row.
        Document document = Docs::ofKind(type, 5);
        document.setFormatId(format);
        QString error;
        QVERIFY2(Editing::saveDocument(document, saving(forContinue, paid, false), Docs::db(), error), qPrintable(error));
        // Both columns come back as one string joined by a bar, for example 21|0 for the pattern
        // saved with format 2002.
        const QStringList row =
            Docs::rows(QStringLiteral("SELECT FTIPUS, FSTATUS FROM TBIZONYLATFEJ WHERE FAZONOSITO = ?"), {document.getId()});
        QCOMPARE(row, QStringList{QStringLiteral("%1|%2").arg(subtype).arg(state)});
    }

    // The notes an invoice was made of are marked in its save: whatever stops the save leaves
    // them as they were.
    void deliveryNotesMarkedWithTheSave_data()
    {
        QTest::addColumn<QString>("driver");
        // Names what is arranged to stop the save; an empty string means that it should succeed.
        QTest::addColumn<QString>("failure");
        for (const QString& driver : TestDatabase::drivers()) {
            QTest::newRow(qPrintable(driver + QStringLiteral(" saved"))) << driver << QString();
            QTest::newRow(qPrintable(driver + QStringLiteral(" save refused before"))) << driver << QStringLiteral("issue date");
            QTest::newRow(qPrintable(driver + QStringLiteral(" a note invoiced elsewhere")))
                << driver << QStringLiteral("invoiced elsewhere");
        }
    }
    void deliveryNotesMarkedWithTheSave()
    {
        QFETCH(QString, driver);
        QFETCH(QString, failure);
        if (!EditorFixture::useDatabase(driver))
            return;
        const QList<int> notes = storeDeliveryNotes();
        // Both notes are needed below, since the second one is changed on its own and the states
        // are compared as pairs.
        QCOMPARE(notes.size(), 2);
        if (failure == QLatin1String("issue date")) {
            // A later invoice of the year stops an earlier issue date.
            Document later = Docs::invoice();
            // With an invoice already issued on 5 March, the one dated 1 March further down is
            // refused before the notes are touched.
            later.setIssueDate(QDate(2024, 3, 5));
            QVERIFY(Docs::save(later));
            Docs::setToday(QDate(2024, 3, 5));
        }
        if (failure == QLatin1String("invoiced elsewhere")) {
            // Another workstation invoiced the second note meanwhile.
            QSqlQuery update(Docs::db());
            // State 4 is what a successful save gives the notes, so the second note now looks like
            // one that another invoice has used.
            update.prepare(QStringLiteral("UPDATE TBIZONYLATFEJ SET FSTATUS = 4 WHERE FAZONOSITO = ?"));
            update.addBindValue(notes.at(1));
            QVERIFY(update.exec());
        }
        TB::DocumentList noteList;
        QString error;
        QVERIFY2(noteList.loadByIds(Docs::db(), notes, false, false, error), qPrintable(error));
        Document invoice = Docs::invoice();
        if (failure == QLatin1String("issue date"))
            invoice.setIssueDate(QDate(2024, 3, 1));
        // Counted after the notes and the possible later invoice are stored, so only the save
        // under test can change the number.
        const int before = Docs::count();
        const bool saved = Editing::saveDocument(invoice, saving(false, false, true), Docs::db(), error, noteList);
        QCOMPARE(saved, failure.isEmpty());
        // A successful save moves both notes from 0 to 4. A refused issue date leaves both at 0.
        // When the second note was taken elsewhere, its 4 is the one set above, and the first must
        // still be 0: the save may not mark one note and then fail on the other.
        const QList<int> expected = failure.isEmpty()                        ? QList<int>{4, 4}
                                    : failure == QLatin1String("issue date") ? QList<int>{0, 0}
                                                                             : QList<int>{0, 4};
        QCOMPARE(savedStates(notes), expected);
        // A failed save must not leave the invoice behind either, so the count goes up by one on
        // success and otherwise stays the same.
        QCOMPARE(Docs::count(), failure.isEmpty() ? before + 1 : before);
        if (failure == QLatin1String("invoiced elsewhere"))
            QVERIFY2(error.contains(QStringLiteral("has already been invoiced")), qPrintable(error));
    }

    // After a final save with automatic saving on: the files, or one warning naming each file
    // not written, and the document stays saved.
    void outputFilesAfterSave_data()
    {
        // There is no driver column because this test runs on SQLite alone; what varies is whether
        // the target folder can be written to.
        QTest::addColumn<bool>("writable");
        QTest::newRow("folder writable") << true;
        QTest::newRow("folder not writable") << false;
    }
    // The issuer writes the files once the save is committed; a file not written leaves the
    // document saved and is named in one sentence.
    void outputFilesAfterSave()
    {
        QFETCH(bool, writable);
        if (!EditorFixture::useDatabase(QStringLiteral("QSQLITE")))
            return;
        // Declared before the ini object on purpose: locals are destroyed in reverse order, so
        // QSettings writes its last changes while the folder still exists.
        QTemporaryDir dir;
        QSettings ini(dir.filePath(QStringLiteral("tallowbridge.ini")), QSettings::IniFormat);
        // The settings now point to a local object, so the pointer has to be reset before ini goes
        // out of scope.
        TB::settings.iniSettings = &ini;
        // A file where the folder should be: nobody, not even root, writes into it.
        const QString folder = writable ? dir.path() : ini.fileName();
        // QSettings keeps values in memory until it syncs. Setting one and syncing puts the file
        // on disk, without which the path used for the unwritable row would name nothing and could
        // be created as a folder.
        ini.setValue(QStringLiteral("x"), 1);
        ini.sync();
        TB::settings.setDocumentAutoSaveEnabled(true);
        TB::settings.setDocumentAutoSaveDir(folder);
        // Confirms that the setting took effect, so a later failure to write cannot come from a
        // different folder being used.
        QCOMPARE(TB::settings.getDocumentAutoSaveDir(), folder);
        Document invoice = Docs::invoice();
        for (TB::DocumentParty* party : {&invoice.seller(), &invoice.customer()}) {
            party->publicPlaceName = QStringLiteral("Fő");
            party->publicPlaceType = QStringLiteral("utca");
            party->houseNumber = QStringLiteral("1");
        }
        QString error, warning;
        // The save must return true in both rows. Files that could not be written are reported
        // only through the warning, never through the error or the result.
        QVERIFY2(Editing::saveDocument(invoice, saving(false, false, false), Docs::db(), error, TB::DocumentList(), &warning),
                 qPrintable(error));
        // The result is kept and the pointer reset before the next check, because a failing
        // QVERIFY2 returns at once and would leave the settings pointing to a destroyed object.
        const bool written = warning.isEmpty();
        TB::settings.iniSettings = nullptr;
        QVERIFY2(written == writable, qPrintable(warning));
        if (writable) {
            QVERIFY(warning.isEmpty());
            // The file name is built from the document number with the space and the slash turned
            // into underscores: SZ 2024/00001 becomes SZ_2024_00001, followed by _01.
            QVERIFY(QFile::exists(dir.filePath(QStringLiteral("SZ_2024_00001_01.pdf"))));
            QVERIFY(QFile::exists(dir.filePath(QStringLiteral("SZ_2024_00001_01.xml"))));
        } else {
            QVERIFY(warning.startsWith(QStringLiteral("The document is saved, but these files were not written:")));
            QVERIFY(warning.contains(QStringLiteral("SZ_2024_00001_01.pdf")));
            QVERIFY(warning.contains(QStringLiteral("SZ_2024_00001_01.xml")));
            // Failing to write files does not undo the save: the invoice is still stored and keeps
            // its number.
            QCOMPARE(Docs::count(), 1);
            QCOMPARE(invoice.serialNumber(), 1);
        }
    }

    // The real output files: the PDF through the format's layout, the invoice data as XML.
    void outputFilesWritten()
    {
        if (!EditorFixture::useDatabase(QStringLiteral("QSQLITE")))
            return;
        Document::initTypeNames();
        TB::DocumentFormats::registerBuiltIn();
        QTemporaryDir dir;
        QSettings ini(dir.filePath(QStringLiteral("tallowbridge.ini")), QSettings::IniFormat);
        TB::settings.iniSettings = &ini;
        TB::settings.setDocumentAutoSaveEnabled(true);
        TB::settings.setDocumentAutoSaveDir(dir.path());
        Document invoice = Docs::invoice();
        for (TB::DocumentParty* party : {&invoice.seller(), &invoice.customer()}) {
            party->publicPlaceName = QStringLiteral("Fő");
            party->publicPlaceType = QStringLiteral("utca");
            party->houseNumber = QStringLiteral("1");
        }
        QString error, warning;
        QVERIFY2(Editing::saveDocument(invoice, saving(false, false, false), Docs::db(), error, TB::DocumentList(), &warning),
                 qPrintable(error));
        // The pointer and the format registry are both put back before the check that may leave
        // the function. The next init finds the registry empty and fills it again.
        const bool written = warning.isEmpty();
        TB::settings.iniSettings = nullptr;
        TB::DocumentFormats::clear();
        QVERIFY2(written, qPrintable(warning));
        QFile pdf(dir.filePath(QStringLiteral("SZ_2024_00001_01.pdf")));
        QVERIFY(pdf.open(QIODevice::ReadOnly));
        // A PDF file begins with these five bytes, so the check tells a real PDF from an empty
        // file or one of another kind without depending on its layout.
        QVERIFY(pdf.read(5) == "%PDF-");
        QFile xml(dir.filePath(QStringLiteral("SZ_2024_00001_01.xml")));
        QVERIFY(xml.open(QIODevice::ReadOnly));
        // The XML has to carry the number in its printed form, with space and slash, not in the
        // form used for the file name.
        QVERIFY(xml.readAll().contains("SZ 2024/00001"));
    }

    // Reopened, an issued invoice refuses a save; its copy is a new document of today.
    void issuedInvoiceReopened_data() { addDriverRows(); }
    void issuedInvoiceReopened()
    {
        QFETCH(QString, driver);
        if (!EditorFixture::useDatabase(driver))
            return;
        Document invoice = Docs::invoice();
        QVERIFY(Docs::save(invoice));
        Document reopened;
        QString error;
        QVERIFY2(reopened.loadFromDB(invoice.getId(), true, true, Docs::db(), error), qPrintable(error));
        QVERIFY(reopened.isIssued());
        // The refusal is tried on the loaded object, so it depends on the issued state read from
        // the database and not on something remembered from the first save.
        QVERIFY(!Editing::saveDocument(reopened, saving(false, false, false), Docs::db(), error));
        QVERIFY(!error.isEmpty());

        // These settings are what the copy takes its payment deadline and number of copies from,
        // so they are given values that can be recognised below.
        TB::settings.defaultPaymentDeadline = 8;
        TB::settings.copies = 2;
        Docs::setToday(QDate(2024, 3, 20));
        // The copy is made in place: reopened stops being the stored invoice and becomes the new
        // document, while the original row stays as it is.
        Editing::prepareCopy(reopened, Document::Invoice);
        // An id and a number of 0 mark the document as not yet stored, so the next save adds a row
        // instead of meeting the issued invoice again.
        QCOMPARE(reopened.getId(), 0);
        QCOMPARE(reopened.serialNumber(), 0);
        QCOMPARE(reopened.issueDate(), QDate(2024, 3, 20));
        // The issue date of 20 March plus the default deadline of 8 days.
        QCOMPARE(reopened.paymentDueDate(), QDate(2024, 3, 28));
        QCOMPARE(reopened.copies(), 2);
        // The items lose their ids too; otherwise the copy's lines would still refer to those of
        // the original.
        QCOMPARE(reopened.items().first().getId(), -1);
        QVERIFY2(Editing::saveDocument(reopened, saving(false, false, false), Docs::db(), error), qPrintable(error));
        // The original holds number 1, so the copy is the next invoice of the same year.
        QCOMPARE(reopened.serialNumber(), 2);
    }

    // Copies are counted one by one in the database, each as many times as it came out (the
    // print dialog's copies of the first); a "No" at the end takes this run's paper copies back,
    // a "No" to one copy stops before it counts. A copy saved as a file (where no printer can be
    // used) counts without a question. A copy that fails, or a count that cannot be stored, ends
    // the run saying why and what came out and was counted.
    void printRun_data()
    {
        QTest::addColumn<QString>("driver");
        QTest::addColumn<bool>("numbered");
        QTest::addColumn<bool>("checking");
        QTest::addColumn<int>("printerStopsAt"); // 0: never
        QTest::addColumn<QString>("failure");    // why the printer stopped; empty: cancelled
        QTest::addColumn<int>("goneAt");         // the document is gone when this copy is counted
        QTest::addColumn<bool>("toFile");
        QTest::addColumn<QList<int>>("answers");
        // How many copies came out, not counting the attempt at which the printer stopped.
        QTest::addColumn<int>("printed");
        // The printed count stored at the end. Numbered rows begin at 1, because the test counts
        // one print before the run; the others begin at 0.
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("firstTimes"); // the first copy came out so many times
        QTest::addColumn<int>("end");
        QTest::addColumn<QString>("outcome"); // what the error ends with
        // The enum values are kept as int so that they fit a plain int column and compare without
        // being registered with Qt.
        const int done = int(Editing::PrintRunEnd::Done);
        const int copyFailed = int(Editing::PrintRunEnd::CopyFailed);
        const int countFailed = int(Editing::PrintRunEnd::CountFailed);
        const QString refused = QStringLiteral("Refused.");
        for (const QString& driver : TestDatabase::drivers()) {
            const QByteArray d = driver.toUtf8();
            // Adds the driver as first value and returns the row, so the values streamed after it
            // begin with the numbered column.
            const auto row = [&](const char* name) -> QTestData& { return QTest::newRow(d + ' ' + name) << driver; };
            row("3 copies confirmed") << true << false << 0 << QString() << 0 << false << QList<int>{TB::Button::Yes} << 3 << 4
                                      << 1 << done << QString();
            // The count climbs from 1 to 4 as the copies come out, then the final No takes back
            // the 3 of this run and leaves 1.
            row("3 copies, final No") << true << false << 0 << QString() << 0 << false << QList<int>{TB::Button::No} << 3 << 1
                                      << 1 << done << QString();
            // The first copy is confirmed and counted, 1 to 2. The No to the second stops the run
            // before that copy is counted, so 2 copies came out but the count stays 2.
            row("each copy checked, No at the second")
                << true << true << 0 << QString() << 0 << false << QList<int>{TB::Button::Yes, TB::Button::No} << 2 << 2 << 1
                << done << QString();
            // A cancelled dialog is no failure: the run ends as Done with an empty error, and the
            // final question is not asked.
            row("dialog cancelled") << true << false << 1 << QString() << 0 << false << QList<int>() << 0 << 1 << 1 << done
                                    << QString();
            row("not numbered: one copy, not counted")
                << false << false << 0 << QString() << 0 << false << QList<int>() << 1 << 0 << 1 << done << QString();
            row("3 copies saved as files") << true << false << 0 << QString() << 0 << true << QList<int>() << 3 << 4 << 1 << done
                                           << QString();
            row("each copy checked, saved as files")
                << true << true << 0 << QString() << 0 << true << QList<int>() << 3 << 4 << 1 << done << QString();
            row("file dialog cancelled at the second")
                << true << false << 2 << QString() << 0 << true << QList<int>() << 1 << 2 << 1 << done << QString();
            // The first copy came out twice and the other two once each, so the count goes from 1
            // to 1 + 2 + 1 + 1 = 5.
            row("the first copy twice, confirmed") << true << false << 0 << QString() << 0 << false << QList<int>{TB::Button::Yes}
                                                   << 3 << 5 << 2 << done << QString();
            row("the first copy twice, final No") << true << false << 0 << QString() << 0 << false << QList<int>{TB::Button::No}
                                                  << 3 << 1 << 2 << done << QString();
            // The first copy counts twice when confirmed, 1 to 3, and the No to the second adds
            // nothing.
            row("the first copy twice, checked")
                << true << true << 0 << QString() << 0 << false << QList<int>{TB::Button::Yes, TB::Button::No} << 2 << 3 << 2
                << done << QString();
            row("the first copy refused") << true << false << 1 << refused << 0 << false << QList<int>() << 0 << 1 << 1
                                          << copyFailed << QStringLiteral("Refused. Nothing was printed or counted.");
            row("the second copy refused") << true << false << 2 << refused << 0 << false << QList<int>() << 1 << 2 << 1
                                           << copyFailed
                                           << QStringLiteral("Refused. 1 of the 3 copies came out; the others did not. The "
                                                             "printed count rose by 1.");
            // The message uses two measures: one of the three copies came out, but as it came out
            // twice the printed count rose by 2, from 1 to 3.
            row("the second copy refused, the first twice")
                << true << false << 2 << refused << 0 << false << QList<int>() << 1 << 3 << 2 << copyFailed
                << QStringLiteral("Refused. 1 of the 3 copies came out; the others did not. The printed count rose by 2.");
            row("the second copy refused, the first checked")
                << true << true << 2 << refused << 0 << false << QList<int>{TB::Button::Yes} << 1 << 2 << 1 << copyFailed
                << QStringLiteral("Refused. 1 of the 3 copies came out; the others did not. The printed count rose by 1.");
            row("the third copy refused, files")
                << true << false << 3 << refused << 0 << true << QList<int>() << 2 << 3 << 1 << copyFailed
                << QStringLiteral("Refused. 2 of the 3 copies came out; the others did not. "
                                  "The printed count rose by 2.");
            row("not numbered, refused") << false << false << 1 << refused << 0 << false << QList<int>() << 0 << 0 << 1
                                         << copyFailed << QStringLiteral("Refused. Nothing was printed or counted.");
            // The second copy is printed before its count fails, so 2 copies came out while only
            // the first was counted, 1 to 2.
            row("gone at the second count") << true << false << 0 << QString() << 2 << false << QList<int>() << 2 << 2 << 1
                                            << countFailed
                                            << QStringLiteral(" 2 of the 3 copies came out; the others did not. The printed "
                                                              "count rose by 1.");
            row("gone at the first count") << true << false << 0 << QString() << 1 << false << QList<int>() << 1 << 1 << 1
                                           << countFailed
                                           << QStringLiteral(" 1 of the 3 copies came out; the others did not. The printed "
                                                             "count did not change.");
        }
    }
    void printRun()
    {
        QFETCH(QString, driver);
        QFETCH(bool, numbered);
        QFETCH(bool, checking);
        QFETCH(int, printerStopsAt);
        QFETCH(QString, failure);
        QFETCH(int, goneAt);
        QFETCH(bool, toFile);
        QFETCH(QList<int>, answers);
        QFETCH(int, printed);
        QFETCH(int, count);
        QFETCH(int, firstTimes);
        QFETCH(int, end);
        QFETCH(QString, outcome);
        if (!EditorFixture::useDatabase(driver))
            return;
        Document invoice = Docs::invoice();
        invoice.setCopies(3);
        QVERIFY(Docs::save(invoice, !numbered));
        // Kept apart because the callback may change the invoice's id during the run, and the
        // final query still has to find the stored row.
        const int storedId = invoice.getId();
        QString error;
        // Starting at 1 lets the final No rows show that only this run's copies are taken back; a
        // reset to 0 would be noticed.
        if (numbered)
            QVERIFY2(TB::DocumentState::countPrinted(invoice, Docs::db(), error), qPrintable(error));
        MessageRecorder messages;
        // The recorder gives these answers to the questions of the run, in order.
        messages.answers = answers;
        QStringList names;
        QList<bool> dialogs;
        const Editing::PrintRunEnd ended = Editing::printRun(
            invoice, checking, Docs::db(),
            [&](const QString& name, bool dialog) {
                // The call is recorded before anything can stop it, so names.size() is the number
                // of the current copy, beginning at 1. A printerStopsAt or goneAt of 0 therefore
                // never matches.
                names << name;
                dialogs << dialog;
                if (names.size() == printerStopsAt)
                    return Editing::CopyPrinted::failed(failure);
                // Its count finds no document to count on.
                if (names.size() == goneAt)
                    invoice.setId(storedId + 1000);
                // Only the first copy can come out several times; the later ones always report
                // one.
                return Editing::CopyPrinted(toFile ? Editing::CopyOutput::File : Editing::CopyOutput::Paper,
                                            names.size() == 1 ? firstTimes : 1);
            },
            error);
        QCOMPARE(int(ended), end);
        // A count that failed is told in the database's words, then what came out.
        if (ended == Editing::PrintRunEnd::CountFailed)
            QVERIFY2(error.endsWith(outcome) && error.size() > outcome.size(), qPrintable(error));
        else
            QCOMPARE(error, outcome);
        // As many questions as prepared answers: a run that asks once too often, for instance
        // about copies saved as files, fails here.
        QCOMPARE(messages.messages.size(), int(answers.size()));
        // The attempt at which the printer stopped is recorded too. Stopped at the second copy,
        // the callback was called twice although only one copy came out.
        QCOMPARE(names.size(), printerStopsAt ? printerStopsAt : printed);
        if (numbered && !names.isEmpty()) {
            QCOMPARE(names.first(), QStringLiteral("SZ_2024_00001_01"));
            QCOMPARE(dialogs.first(), true);
            // The dialog is shown for the first copy alone. With a single copy the rest of the
            // list is empty and the check holds.
            QVERIFY(!dialogs.mid(1).contains(true));
        }
        QCOMPARE(Docs::value(QStringLiteral("SELECT FNYOMTATVA FROM TBIZONYLATFEJ WHERE FAZONOSITO = ?"), {storedId}).toInt(),
                 count);
    }

    void removeEmptyItems()
    {
        // A list holding nothing but an empty item is left untouched and the result is false. Once
        // a filled item is there, the empty ones before and after it both go.
        TB::DocumentItemList items;
        items.append(TB::DocumentItem());
        QVERIFY(!Editing::removeEmptyItems(items));
        QCOMPARE(items.size(), 1);
        items.append(Docs::line(QStringLiteral("Gyertya"), 10, 1));
        items.append(TB::DocumentItem());
        QVERIFY(Editing::removeEmptyItems(items));
        QCOMPARE(items.size(), 1);
        QCOMPARE(items.first().getName(), QStringLiteral("Gyertya"));
    }

    void rateConfirmation_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<double>("rate");
        QTest::addColumn<bool>("ask");
        // Only a foreign currency at a rate of 1 is doubtful. The forint belongs at 1, and a euro
        // rate of 395 is plausible, so neither raises the question.
        QTest::newRow("forint at 1") << "HUF" << 1.0 << false;
        QTest::newRow("euro at 1") << "EUR" << 1.0 << true;
        QTest::newRow("euro at 395") << "EUR" << 395.0 << false;
    }
    void rateConfirmation()
    {
        QFETCH(QString, code);
        QFETCH(double, rate);
        QFETCH(bool, ask);
        // The document is never saved, so this test needs no database and no driver column.
        Document document;
        document.setCurrencyCode(code);
        document.setExchangeRate(rate);
        QCOMPARE(Editing::needsRateConfirmation(document), ask);
    }
};

TB_REGISTER_TEST(EditorSavingTest)
#include "tst_EditorSaving.moc"
