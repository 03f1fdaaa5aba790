/*
 * Checks the files written for a document: the PDF, the invoice data as XML and the text file with
 * the hash. First the names are worked out without touching the disk, then TB::OutputFiles writes
 * into temporary folders and the results are read back. An empty file name asks for the default
 * name in the auto-save folder, and a successful call hands the name used back through the same
 * variable. The refusals are tested as closely as the successes: a reason must be given and no
 * file left behind. The XML and hash tests store a reporting row for the invoice first where one
 * is needed.
 */
#include "TestRegistry.h"
#include "XmlTestUtil.h"

#include "PdfTools.h"
#include "PrintFixture.h"
#include "TB/app/Wiring.h"
#include "TB/document/NAVOnlineInvoice.h"
#include "TB/foundation/Settings.h"
#include "TB/issuing/OutputFiles.h"

#include <QDir>
#include <QtTest>

namespace {
// A file that cannot be opened reads as empty, so a missing file and an empty one look the same
// here. Tests that must tell them apart use QFile::exists.
QByteArray contents(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Replaces what the file held. QVERIFY returns from the function it stands in, which is why this
// helper returns nothing; a failure is recorded, but the calling test goes on after the call.
void writeFile(const QString& path, const QByteArray& data)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(data);
}

// The reporting row of an invoice as the sender leaves it.
void storeReportingRow(int invoiceId, const QString& xml, const QString& hash)
{
    // The row shares the id of the invoice, and that is how it is found again. An empty hash
    // stands for an invoice not accepted yet, even though the status is set to done.
    TB::NAVOnlineInvoice row;
    row.setId(invoiceId);
    row.setXmlInvoice(xml);
    row.setInvoiceHash(hash);
    row.setStatus(TB::NAVOnlineInvoice::statusDone);
    QString error;
    QVERIFY2(row.insertToDB(Docs::db(), error), qPrintable(error));
}

// A saved invoice with every address the invoice data needs.
TB::Document reportableInvoice()
{
    TB::Document document = Docs::invoice(0);
    document.setFormatId(1005);
    // Goes through pointers so that the seller and the customer inside the document are changed
    // and not copies of them.
    for (TB::DocumentParty* party : {&document.seller(), &document.customer()}) {
        party->publicPlaceName = QStringLiteral("Fő");
        party->publicPlaceType = QStringLiteral("utca");
        party->houseNumber = QStringLiteral("1");
    }
    document.items().append(Print::line(QStringLiteral("Egy"), 10, 1, Docs::standardRateId()));
    return Print::saved(document);
}
}

// Each test sets up its own folder and documents. The auto-save folder and the number format are
// program settings, so a test that depends on them sets them itself.
class OutputFilesTest : public PrintTestCase
{
    Q_OBJECT

private Q_SLOTS:
    void fileNames_data()
    {
        QTest::addColumn<QString>("prefix");
        QTest::addColumn<int>("year");
        QTest::addColumn<int>("serial");
        QTest::addColumn<int>("leadingZeros");
        QTest::addColumn<int>("copy");
        QTest::addColumn<QString>("pdf");
        QTest::addColumn<QString>("hash");
        // A name is made of prefix, year, serial number and copy: 15 with five digits becomes
        // 00015, and the copy has two digits.
        QTest::newRow("invoice 15 of 2024") << QStringLiteral("SZ") << 2024 << 15 << 5 << 1
                                            << QStringLiteral("SZ_2024_00015_01.pdf")
                                            << QStringLiteral("SZ_2024_00015_01.hash.txt");
        // The copy is 2, yet the hash file still ends in 01: there is one hash file for the
        // document, whatever copy is printed.
        QTest::newRow("blanks trimmed") << QStringLiteral(" SZ ") << 2024 << 7 << 3 << 2 << QStringLiteral("SZ_2024_007_02.pdf")
                                        << QStringLiteral("SZ_2024_007_01.hash.txt");
        QTest::newRow("no prefix") << QString() << 2024 << 15 << 5 << 1 << QStringLiteral("Inv_2024_00015_01.pdf")
                                   << QStringLiteral("Inv_2024_00015_01.hash.txt");
        // The slash becomes an underscore and the usual separator follows it, hence the two in a
        // row.
        QTest::newRow("a slash makes no folder")
            << QStringLiteral("SZ/") << 2024 << 3 << 2 << 1 << QStringLiteral("SZ__2024_03_01.pdf")
            << QStringLiteral("SZ__2024_03_01.hash.txt");
        // Both dots and the slash are replaced one by one, so ../x gives three underscores and the
        // file stays in the given folder.
        QTest::newRow("no way out of the folder")
            << QStringLiteral("../x") << 2024 << 3 << 2 << 1 << QStringLiteral("___x_2024_03_01.pdf")
            << QStringLiteral("___x_2024_03_01.hash.txt");
        QTest::newRow("characters a file system refuses")
            << QStringLiteral("a\\b:c*d?e\"f<g>h|i\tj") << 2024 << 1 << 1 << 1
            << QStringLiteral("a_b_c_d_e_f_g_h_i_j_2024_1_01.pdf") << QStringLiteral("a_b_c_d_e_f_g_h_i_j_2024_1_01.hash.txt");
        QTest::newRow("a hidden file") << QStringLiteral(".SZ") << 2024 << 1 << 1 << 10 << QStringLiteral("_SZ_2024_1_10.pdf")
                                       << QStringLiteral("_SZ_2024_1_01.hash.txt");
        // Zero and negative serial numbers mean that the document has no number yet. The name is
        // then empty, and callers must take that as no file.
        QTest::newRow("not numbered: no file") << QStringLiteral("SZ") << 2024 << 0 << 5 << 1 << QString() << QString();
        QTest::newRow("saved to continue: no file") << QStringLiteral("SZ") << 2024 << -3 << 5 << 1 << QString() << QString();
    }

    void fileNames()
    {
        QFETCH(QString, prefix);
        QFETCH(int, year);
        QFETCH(int, serial);
        QFETCH(int, leadingZeros);
        QFETCH(int, copy);
        QFETCH(QString, pdf);
        QFETCH(QString, hash);
        // The number of digits is a program setting and not part of the document, so it is set for
        // each row.
        TB::settings.setDocumentNumberLeadingZeros(leadingZeros);
        TB::Document document;
        document.setNumberPrefix(prefix);
        document.setYear(year);
        document.setSerialNumber(serial);
        const QString folder = QStringLiteral("/tmp/out");
        // An empty name stays empty. Putting the folder before it would turn the expected "no
        // file" into the path of the folder itself.
        const auto inFolder = [&](const QString& name) { return name.isEmpty() ? QString() : folder + QLatin1Char('/') + name; };
        QCOMPARE(document.pdfFileName(folder, copy), inFolder(pdf));
        // The XML has the name of the PDF with another ending: chopped(3) takes off the letters
        // pdf and leaves the dot, so SZ_2024_00015_01.pdf becomes SZ_2024_00015_01.xml.
        QCOMPARE(document.xmlFileName(folder, copy),
                 inFolder(pdf.isEmpty() ? QString() : pdf.chopped(3) + QStringLiteral("xml")));
        QCOMPARE(document.hashFileName(folder), inFolder(hash));
        // A folder given with a slash at its end must not lead to two slashes in the path.
        QCOMPARE(document.pdfFileName(folder + QLatin1Char('/'), copy), inFolder(pdf));
    }

    // The document's PDF output: the default name in the auto-save folder, the first copy.
    void exportPdf()
    {
        QTemporaryDir folder;
        Print::setAutoSaveFolder(folder.path());
        const TB::Document document =
            Print::savedInvoice(1005, {Print::line(QStringLiteral("Egy"), 10, 1, Docs::standardRateId())});
        QString fileName;
        QString error;
        QVERIFY2(TB::OutputFiles::exportPdf(document, fileName, 1, error), qPrintable(error));
        // The serial number is given out on saving and not known beforehand, so the expected name
        // is built from the saved document, filled up with zeros to five digits.
        QCOMPARE(fileName,
                 folder.filePath(QStringLiteral("SZ_2024_%1_01.pdf").arg(document.serialNumber(), 5, 10, QLatin1Char('0'))));
        QCOMPARE(PdfTools::pageCount(fileName), 1);
        QVERIFY(PdfTools::text(fileName).contains(document.numberText()));
    }

    void exportPdfRefused_data()
    {
        QTest::addColumn<int>("formatId");
        QTest::addColumn<QString>("target");
        QTest::addColumn<QString>("error");
        QTest::newRow("unknown format") << 4711 << QStringLiteral("out.pdf")
                                        << QStringLiteral("Format of the document is invalid!");
        QTest::newRow("missing folder") << 1005 << QStringLiteral("missing/out.pdf") << QStringLiteral("cannot be written");
        QTest::newRow("a folder of that name") << 1005 << QStringLiteral("folder") << QStringLiteral("cannot be written");
    }

    // A failure is reported; the name stays as given and no file is left or changed.
    void exportPdfRefused()
    {
        QFETCH(int, formatId);
        QFETCH(QString, target);
        QFETCH(QString, error);
        TB::Document document = Print::savedInvoice(1005, {Print::line(QStringLiteral("Egy"), 10, 1, Docs::standardRateId())});
        // Changed after saving and in memory only, so the stored invoice keeps a valid format and
        // the refusal comes from the export itself.
        document.setFormatId(formatId);
        QTemporaryDir dir;
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("folder")));
        // An older file stands under the name that the unknown format row exports to. A refused
        // export must not have emptied or replaced it.
        writeFile(dir.filePath(QStringLiteral("out.pdf")), "old");
        QString fileName = dir.filePath(target);
        const QString given = fileName;
        QString reason;
        QVERIFY(!TB::OutputFiles::exportPdf(document, fileName, 1, reason));
        QVERIFY2(reason.contains(error), qPrintable(reason));
        QCOMPARE(fileName, given);
        QCOMPARE(contents(dir.filePath(QStringLiteral("out.pdf"))), QByteArray("old"));
        // Comparing the whole folder also catches leftovers, such as a half-written file or a
        // missing folder created on the way.
        QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
                 (QStringList{QStringLiteral("folder"), QStringLiteral("out.pdf")}));
    }

    // Without an automatic output folder a default name is refused, not made in the root.
    void noAutoSaveFolder()
    {
        const TB::Document document =
            Print::savedInvoice(1005, {Print::line(QStringLiteral("Egy"), 10, 1, Docs::standardRateId())});
        QString fileName;
        QString error;
        // Where the settings offer a folder of their own accord, the case cannot be set up, and
        // the test is skipped.
        if (!TB::settings.getDocumentAutoSaveDir().isEmpty())
            QSKIP("this account has a documents folder");
        QVERIFY(!TB::OutputFiles::exportPdf(document, fileName, 1, error));
        QVERIFY(!error.isEmpty());
        QVERIFY(fileName.isEmpty());
    }

    // An unnumbered document has no output file.
    void unnumberedDocument()
    {
        TB::Document document = Docs::invoice(1);
        // Saved this way the invoice gets no number, so there is nothing to build a default name
        // from, neither for the PDF nor for the XML.
        QVERIFY(Docs::save(document, true));
        QTemporaryDir dir;
        QString fileName;
        QString error;
        QVERIFY(!TB::OutputFiles::exportPdf(document, fileName, 1, error));
        QVERIFY(!error.isEmpty());
        QVERIFY(!TB::OutputFiles::writeXmlFile(document, Docs::db(), fileName, 1, error));
        QVERIFY(!error.isEmpty());
        QVERIFY(fileName.isEmpty());
    }

    void xmlFile_data()
    {
        QTest::addColumn<bool>("reported");
        QTest::addColumn<QByteArray>("xml");
        // The text is not real invoice data, so finding it in the file shows that the stored XML
        // was passed on and not built anew. The accented letters would show a wrong encoding.
        QTest::newRow("the reported XML") << true << QByteArray("<InvoiceData>árvíztűrő</InvoiceData>");
        QTest::newRow("not reported: built from the document") << false << QByteArray();
    }

    void xmlFile()
    {
        QFETCH(bool, reported);
        QFETCH(QByteArray, xml);
        QTemporaryDir folder;
        Print::setAutoSaveFolder(folder.path());
        TB::Document document = reportableInvoice();
        if (reported)
            storeReportingRow(document.getId(), QString::fromUtf8(xml), QString());
        const QString expectedName =
            folder.filePath(QStringLiteral("SZ_2024_%1_02.xml").arg(document.serialNumber(), 5, 10, QLatin1Char('0')));
        // Here the old file has to be replaced, as the call succeeds. Its content also makes sure
        // that the checks below do not pass on a file left as it was.
        writeFile(expectedName, "old");
        QString fileName;
        QString error;
        QVERIFY2(TB::OutputFiles::writeXmlFile(document, Docs::db(), fileName, 2, error), qPrintable(error));
        QCOMPARE(fileName, expectedName);
        // Reported XML must come out byte for byte. XML built from the document is only checked
        // for the document's number; its form is the matter of the next test.
        if (reported)
            QCOMPARE(contents(expectedName), xml);
        else
            QVERIFY(contents(expectedName).contains(document.numberText().toUtf8()));
    }

    void xmlFileOfTheProgram_data()
    {
        QTest::addColumn<bool>("sellerStreet");
        QTest::newRow("a complete invoice") << true;
        QTest::newRow("the seller's street missing") << false;
    }

    // The program's own builder writes invoice data the tax authority's schema accepts, or
    // says what keeps the invoice from being reported and writes nothing.
    void xmlFileOfTheProgram()
    {
        QFETCH(bool, sellerStreet);
        // Called before the XML is written, since this test is about the program's own builder.
        TB::wireLayers();
        QTemporaryDir folder;
        TB::Document document = reportableInvoice();
        // Only an invoice the tax authority can be told of is saved; one stored before that was so.
        if (!sellerStreet) {
            // Cleared after the save and not stored, so the missing street reaches the builder
            // through the document that is passed in.
            document.seller().publicPlaceName.clear();
            document.seller().publicPlaceType.clear();
            document.seller().houseNumber.clear();
        }
        QString fileName = folder.filePath(QStringLiteral("invoice.xml"));
        QString error;
        if (!sellerStreet) {
            QVERIFY(!TB::OutputFiles::writeXmlFile(document, Docs::db(), fileName, 1, error));
            // The message has to name the invoice, so that the user knows which one to correct.
            QVERIFY2(error.contains(document.numberText()), qPrintable(error));
            QVERIFY(!QFile::exists(fileName));
            return;
        }
        QVERIFY2(TB::OutputFiles::writeXmlFile(document, Docs::db(), fileName, 1, error), qPrintable(error));
        const QString xml = XmlTestUtil::readText(fileName);
        QVERIFY(xml.contains(document.numberText()));
        // Validates the text read back from the file, not a string in memory, so the encoding on
        // disk is covered too. The validator's messages are shown when it fails.
        const auto [valid, messages] = XmlTestUtil::validateWithXmllint(xml);
        QVERIFY2(valid, qPrintable(messages));
    }

    void hashFile_data()
    {
        QTest::addColumn<bool>("electronic");
        QTest::addColumn<bool>("deliveryNote");
        QTest::addColumn<QString>("hash");
        QTest::addColumn<bool>("written");
        // The file is written when three things hold together: the invoice is electronic, a hash
        // is stored and the document is not a delivery note. Each of the other rows breaks one of
        // them.
        QTest::newRow("accepted electronic invoice") << true << false << QStringLiteral("ABCDEF0123") << true;
        QTest::newRow("not accepted yet") << true << false << QString() << false;
        QTest::newRow("not electronic") << false << false << QStringLiteral("ABCDEF0123") << false;
        QTest::newRow("delivery note") << true << true << QStringLiteral("ABCDEF0123") << false;
    }

    void hashFile()
    {
        QFETCH(bool, electronic);
        QFETCH(bool, deliveryNote);
        QFETCH(QString, hash);
        QFETCH(bool, written);
        TB::Document document =
            deliveryNote ? Docs::ofKind(TB::Document::BusinessDocument, TB::Document::DeliveryNote) : Docs::invoice(1);
        document.setFormatId(deliveryNote ? 2002 : 1005);
        document.setElectronicInvoice(electronic);
        document = Print::saved(document);
        // The row is stored in all cases, also with an empty hash or for a delivery note. A
        // refusal thus comes from the condition under test and not from a missing row.
        storeReportingRow(document.getId(), QStringLiteral("<x/>"), hash);
        QTemporaryDir folder;
        const QString fileName = document.hashFileName(folder.path());
        QString error;
        QCOMPARE(TB::OutputFiles::writeHashFile(document, Docs::db(), fileName, error), written);
        // The error text is empty exactly when the file was written, so a refusal without a reason
        // fails as well.
        QCOMPARE(error.isEmpty(), written);
        QCOMPARE(QFile::exists(fileName), written);
        // The file holds the bare hash, with no line end or label around it.
        if (written)
            QCOMPARE(contents(fileName), hash.toUtf8());
    }
};

// The moc output must follow the class, because Q_OBJECT is used in a .cpp file.
TB_REGISTER_TEST(OutputFilesTest)
#include "tst_OutputFiles.moc"
