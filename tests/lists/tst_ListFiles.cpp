/*
 * Drives the lists window as a user would, by setting a date, refreshing, clicking a row and
 * pressing a button, and then looks at the files it left behind. Dialogs are replaced by seams
 * that return fixed paths, and messages are caught by a recorder that also gives the answers. Each
 * test starts from one invoice stored by reportableInvoice, so the row clicked is always the
 * first. The window works on what is in the database, so the invoice has to be saved before the
 * refresh.
 */
#include "TestRegistry.h"
#include "XmlTestUtil.h"

#include "DocumentFixture.h"
#include "TB/app/Wiring.h"
#include "TB/document/Document.h"
#include "TB/foundation/DBConnection.h"
#include "TB/foundation/Settings.h"
#include "TB/listframework/ExportWriter.h"
#include "TB/lists/DocumentListQuery.h"
#include "TB/lists/gui/DocumentListsDlg.h"
#include "TB/printing/DocumentFormats.h"

#include <QScopeGuard>
#include <QSettings>
#include <QTableView>
#include <QTemporaryDir>
#include <QtTest>

using TB::Document;

namespace {

// A reportable invoice of 2024-03-05 (both parties with a street address), saved; or, without
// the seller's street, one the tax authority would refuse.
Document reportableInvoice(bool sellerStreet, bool electronic = false)
{
    Document document = Docs::invoice(0);
    document.setElectronicInvoice(electronic);
    document.setFormatId(1005);
    // Both parties get the same address; the pointers let the loop change them in place within the
    // document.
    for (TB::DocumentParty* party : {&document.seller(), &document.customer()}) {
        party->publicPlaceName = QStringLiteral("Fő");
        party->publicPlaceType = QStringLiteral("utca");
        party->houseNumber = QStringLiteral("1");
    }
    // The name holds a tag, an ampersand and quotes, so an XML file that did not escape them would
    // not parse.
    document.items().append(Docs::line(QStringLiteral("Egy <b>&\"x\"</b>"), 10, 1));
    Docs::save(document);
    // The save takes only invoices that can be reported: this one was stored before that.
    if (!sellerStreet)
        Docs::exec(QStringLiteral("UPDATE TBIZONYLATFEJ SET FCEGKOZTER_NEV = ?, FCEGKOZTER_JELLEG = ?, FCEGHAZSZAM = ?"
                                  " WHERE FAZONOSITO = ?"),
                   {QStringLiteral(""), QStringLiteral(""), QStringLiteral(""), document.getId()});
    // The object is not loaded again: without the seller's street it still has the address its row
    // has lost. Callers use it for its id, number and file names. They also check that the id is
    // above 0, since the result of the save is not looked at here.
    return document;
}

QByteArray contents(const QString& fileName)
{
    QFile file(fileName);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

}

// The files the lists write for one document.
class ListFilesTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init() { Docs::setUpCompany(); }
    void cleanup()
    {
        // The functions set in the tests hold references to their locals, so they must be gone
        // before the next test starts.
        TB::resetSeam(&TB::Seams::saveFile);
        TB::resetSeam(&TB::Seams::folder);
        Docs::tearDown();
    }

    void invoiceDataFileName_data()
    {
        // The year is a number and is filled up to four digits, 99 giving 0099. The serial is text
        // and goes in as it stands, so 0042 and 0000042 stay two different names although both
        // mean 42.
        QTest::addColumn<int>("year");
        QTest::addColumn<QString>("serial"); // as issued
        QTest::addColumn<QString>("name");
        QTest::newRow("issued with 4 digits") << 2024 << "0042"
                                              << "navonlineszla_2024_0042.xml";
        QTest::newRow("issued with 7 digits") << 2024 << "0000042"
                                              << "navonlineszla_2024_0000042.xml";
        QTest::newRow("short year") << 99 << "00001"
                                    << "navonlineszla_0099_00001.xml";
    }
    void invoiceDataFileName()
    {
        QFETCH(int, year);
        QFETCH(QString, serial);
        QFETCH(QString, name);
        QCOMPARE(TB::invoiceDataFileName(year, serial), name);
    }

    // The selected invoice's data, built anew, valid against the tax authority's schema; an
    // invoice that cannot be reported is refused with the builder's sentence and the file
    // already there is kept.
    void invoiceDataExport_data()
    {
        QTest::addColumn<bool>("sellerStreet");
        QTest::newRow("reportable invoice") << true;
        QTest::newRow("seller without street") << false;
    }
    void invoiceDataExport()
    {
        QFETCH(bool, sellerStreet);
        if (!Docs::useDatabase(QStringLiteral("QSQLITE")))
            return;
        // The id shows that the save worked; the invoice without a street is stored like the other
        // and is refused only at the export.
        const Document invoice = reportableInvoice(sellerStreet);
        QVERIFY(invoice.getId() > 0);
        QTemporaryDir folder;
        const QString fileName = folder.filePath(QStringLiteral("export.xml"));
        {
            // The block closes the file, so its text is on the disk before the export could
            // replace it.
            QFile previous(fileName);
            QVERIFY(previous.open(QIODevice::WriteOnly));
            previous.write("previous");
        }
        QString proposed;
        // Notes the name the window proposes but returns the test's own path, so that the proposal
        // and the writing are checked apart.
        TB::setSeam(&TB::Seams::saveFile, [&](QWidget*, const QString& name, const QString&, QString&) {
            proposed = name;
            return fileName;
        });
        TB::DocumentListsDlg window;
        // The invoice is dated 2024-03-05. The list has to start early enough to hold it, and a
        // new date takes effect with the refresh.
        window.edFilterDocCreated1->setDate(QDate(2024, 1, 1));
        window.clickOnBtnRefresh();
        QCOMPARE(window.tvClosedInvoices->model()->rowCount(), 1);
        // The export works on the selected row, and this click is what selects it.
        window.clickOnTableView(window.tvClosedInvoices->model()->index(0, 3));
        MessageRecorder messages;
        window.clickOnBtnNAVOnlineInvoiceXMLExport();
        // Serial number 1 is filled up to five digits: navonlineszla_2024_00001.xml.
        QCOMPARE(proposed, QStringLiteral("navonlineszla_2024_%1.xml").arg(invoice.serialNumber(), 5, 10, QLatin1Char('0')));
        // One error that names the invoice, and the old file untouched: the refusal comes before
        // anything is written.
        if (!sellerStreet) {
            QCOMPARE(messages.messages.size(), 1);
            QCOMPARE(messages.messages.at(0).title, QStringLiteral("Error"));
            QVERIFY2(messages.messages.at(0).text.contains(invoice.numberText()), qPrintable(messages.all()));
            QCOMPARE(contents(fileName), QByteArray("previous"));
            return;
        }
        QCOMPARE(messages.all(), QString());
        const QString xml = QString::fromUtf8(contents(fileName));
        QVERIFY(xml.contains(invoice.numberText()));
        const auto [valid, errors] = XmlTestUtil::validateWithXmllint(xml);
        QVERIFY2(valid, qPrintable(errors));
        // Nothing chosen: nothing written, nothing said.
        QVERIFY(QFile::remove(fileName));
        // An empty name is what the dialog returns when it is cancelled. The file was removed
        // before, so even a rewrite with the same content would be noticed.
        TB::setSeam(&TB::Seams::saveFile, [](QWidget*, const QString&, const QString&, QString&) { return QString(); });
        window.clickOnBtnNAVOnlineInvoiceXMLExport();
        QVERIFY(!QFile::exists(fileName));
        QCOMPARE(messages.all(), QString());
    }
    // After a cancel with automatic saving on, the cancelled invoice's PDF and XML as copy 99
    // and the storno's as copy 1; with it off, none.
    void cancelWritesFiles_data()
    {
        QTest::addColumn<bool>("autoSave");
        QTest::newRow("automatic saving on") << true;
        QTest::newRow("automatic saving off") << false;
    }
    void cancelWritesFiles()
    {
        QFETCH(bool, autoSave);
        if (!Docs::useDatabase(QStringLiteral("QSQLITE")))
            return;
        // Without a call to wireLayers the parts that the window needs for its output are not
        // connected, and the PDF needs the type names and the built-in formats as well.
        TB::wireLayers();
        Document::initTypeNames();
        TB::DocumentFormats::registerBuiltIn();
        QTemporaryDir folder;
        // The settings file gets a folder of its own, since the one for the saved documents is
        // listed in full at the end.
        QTemporaryDir home;
        QSettings ini(home.filePath(QStringLiteral("tallowbridge.ini")), QSettings::IniFormat);
        TB::settings.iniSettings = &ini;
        // The settings hold a plain pointer to a local object. The guard is declared after that
        // object and so runs before it is destroyed, on an early return as well; the window,
        // declared later still, is gone by then.
        const auto noIni = qScopeGuard([] { TB::settings.iniSettings = nullptr; });
        TB::settings.setDocumentAutoSaveDir(folder.path());
        QCOMPARE(TB::settings.getDocumentAutoSaveDir(), folder.path());
        TB::settings.setDocumentAutoSaveEnabled(autoSave);
        const Document invoice = reportableInvoice(true);
        QVERIFY(invoice.getId() > 0);
        TB::DocumentListsDlg window;
        window.edFilterDocCreated1->setDate(QDate(2024, 1, 1));
        window.clickOnBtnRefresh();
        window.clickOnTableView(window.tvClosedInvoices->model()->index(0, 3));
        MessageRecorder messages;
        // The answer has to be waiting before the click, as the cancel asks for confirmation
        // within it. The question and the closing message are the two that are counted below.
        messages.answers << TB::Button::Yes;
        window.clickOnBtnCancelInv();
        QCOMPARE(messages.messages.size(), 2);
        QVERIFY2(messages.messages.last().text.startsWith(QStringLiteral("Invoice To refit: ")), qPrintable(messages.all()));
        // Only the part after the last underscore is compared, the copy number and the extension:
        // a name ending in _99.pdf gives 99.pdf. Sorting comes after the cut, since the full names
        // would sort by document first.
        QStringList files = QDir(folder.path()).entryList(QDir::Files);
        for (QString& file : files)
            file = file.section(QLatin1Char('_'), -1);
        files.sort();
        QCOMPARE(files, autoSave ? QStringList({"01.pdf", "01.xml", "99.pdf", "99.xml"}) : QStringList());
    }

    // The e-invoice files of an electronic invoice go into the chosen folder; a hash the tax
    // authority has not given yet is named as not written. Other invoices are refused.
    void eInvoiceExport_data()
    {
        QTest::addColumn<bool>("electronic");
        QTest::newRow("electronic invoice") << true;
        QTest::newRow("paper invoice") << false;
    }
    void eInvoiceExport()
    {
        // Runs the same steps for both kinds of invoice, so only the electronic flag can decide
        // between writing and refusing.
        QFETCH(bool, electronic);
        if (!Docs::useDatabase(QStringLiteral("QSQLITE")))
            return;
        TB::wireLayers();
        Document::initTypeNames();
        TB::DocumentFormats::registerBuiltIn();
        QTemporaryDir folder;
        const Document invoice = reportableInvoice(true, electronic);
        QVERIFY(invoice.getId() > 0);
        // Returns the folder as the user's choice; the file names in it are made by the program
        // and are asked of the invoice below.
        TB::setSeam(&TB::Seams::folder, [&](QWidget*, const QString&) { return folder.path(); });
        TB::DocumentListsDlg window;
        window.edFilterDocCreated1->setDate(QDate(2024, 1, 1));
        window.clickOnBtnRefresh();
        window.clickOnTableView(window.tvClosedInvoices->model()->index(0, 3));
        MessageRecorder messages;
        window.clickOnBtnNAVOnlineInvoiceEInvoiceExport();
        // One message either way: the refusal, or the report on what could not be written.
        QCOMPARE(messages.messages.size(), 1);
        if (!electronic) {
            QCOMPARE(messages.messages.at(0).text, QStringLiteral("It is not an e-invoice!"));
            // A refused export must leave the chosen folder empty, not just say no.
            QCOMPARE(QDir(folder.path()).entryList(QDir::Files), QStringList());
            return;
        }
        // The PDF and the XML are expected as copy 1. The hash has no copy number, and as nothing
        // was reported in this test there is none to write, which the message has to mention.
        QVERIFY(QFile::exists(invoice.pdfFileName(folder.path(), 1)));
        QVERIFY(QFile::exists(invoice.xmlFileName(folder.path(), 1)));
        QVERIFY(!QFile::exists(invoice.hashFileName(folder.path())));
        QVERIFY2(messages.messages.at(0).text.contains(QStringLiteral("hash")), qPrintable(messages.all()));
    }
};

TB_REGISTER_TEST(ListFilesTest)
#include "tst_ListFiles.moc"
