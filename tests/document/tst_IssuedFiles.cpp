/*
 * Saves documents through the issuer with different requests for output files, then compares three
 * accounts of the result: the list of files the request returns, the folder on disk, and the lines
 * about files not written. The cases stand in one table. The data function crosses them with the
 * database drivers and passes only the driver and an index, and the test looks the case up again
 * by that index. The save itself must succeed in every case, even where the folder can't take a
 * file.
 */
#include "TestRegistry.h"

#include "DocumentFixture.h"
#include "SharedDatabases.h"
#include "TB/document/Document.h"
#include "TB/document/NAVOnlineInvoice.h"
#include "TB/issuing/Issuer.h"
#include "TB/issuing/OutputFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QtTest>

using TB::Document;
using TB::OutputFile;

namespace {

// What a save asks for and finds.
struct FilesCase
{
    const char* tag;
    int type;
    int subtype;
    int copies;
    bool hash;        // the hash asked for
    bool electronic;  // an electronic invoice
    bool hashKnown;   // the reporting row holds the hash
    bool writable;    // false: a file stands where the folder should be
    bool forContinue; // a temporary number
    // Base names in the order the save must return them: lists are compared element by element, so
    // a changed order fails as well.
    QStringList asked;
    // The part of the asked names that reaches the disk, in the same order. The difference in size
    // between the two lists is the number of refusals expected.
    QStringList written;
    const char* reason; // in the sentence of each file not written
};

const QList<FilesCase>& filesCases()
{
    // A name is made of prefix, year, serial in five digits and copy: copy 2 of invoice 1 ends in
    // 00001_02. The hash exists for copy 01 only, so two copies of an electronic invoice give five
    // files, not six.
    const QString pdf1 = QStringLiteral("SZ_2024_00001_01.pdf");
    const QString xml1 = QStringLiteral("SZ_2024_00001_01.xml");
    const QString pdf2 = QStringLiteral("SZ_2024_00001_02.pdf");
    const QString xml2 = QStringLiteral("SZ_2024_00001_02.xml");
    const QString hash = QStringLiteral("SZ_2024_00001_01.hash.txt");
    const QString note = QStringLiteral("SL_2024_00001_01.pdf");
    constexpr int invoice = Document::Invoice;
    constexpr int normal = Document::Normal;
    // clang-format off
    static const QList<FilesCase> cases{
        {"invoice", invoice, normal, 1, false, false, false, true, false, {pdf1, xml1}, {pdf1, xml1}, ""},
        {"two copies, no hash of a paper invoice", invoice, normal, 2, true, false, false, true, false,
         {pdf1, xml1, pdf2, xml2}, {pdf1, xml1, pdf2, xml2}, ""},
        {"electronic invoice, hash known", invoice, normal, 2, true, true, true, true, false,
         {pdf1, xml1, hash, pdf2, xml2}, {pdf1, xml1, hash, pdf2, xml2}, ""},
        {"electronic invoice, hash not known yet", invoice, normal, 1, true, true, false, true, false,
         {pdf1, xml1, hash}, {pdf1, xml1}, "The electronic-invoice hash is not known yet"},
        {"hash not asked", invoice, normal, 1, false, true, true, true, false, {pdf1, xml1}, {pdf1, xml1}, ""},
        {"delivery note: no invoice data", Document::BusinessDocument, Document::DeliveryNote, 1, true, false, false, true,
         false, {note}, {note}, ""},
        {"no copies", invoice, normal, 0, true, true, true, true, false, {}, {}, ""},
        {"folder cannot be written", invoice, normal, 1, true, true, true, false, false,
         {pdf1, xml1, hash}, {}, "cannot be written: Not a directory"},
        {"temporary number", invoice, normal, 1, true, false, false, true, true, {}, {}, ""},
    };
    // clang-format on
    return cases;
}

// Reduces the results to base names, since the folder is a temporary one that differs at each run.
// The order of the results is kept.
QStringList names(const QList<OutputFile>& files, bool writtenOnly)
{
    QStringList result;
    for (const OutputFile& file : files)
        if (!writtenOnly || file.written)
            result << QFileInfo(file.fileName).fileName();
    return result;
}
} // namespace

// The files a numbered save writes once it is committed: each file asked for comes back written
// or with the sentence why not, and a file not written never takes the save back.
class IssuedFilesTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init() { Docs::setUpCompany(); }
    void cleanup() { Docs::tearDown(); }

    void filesOfTheSave_data()
    {
        // The index goes through the test data instead of the case, so the struct needs no
        // metatype. Table and index must come from the same function, as the row holds nothing
        // else of the case.
        QTest::addColumn<QString>("driver");
        QTest::addColumn<int>("index");
        const QStringList drivers = TestDatabase::drivers();
        for (const QString& driver : drivers)
            for (int i = 0; i < filesCases().size(); ++i)
                QTest::newRow(qPrintable(driver + QStringLiteral(": ") + QLatin1String(filesCases().at(i).tag))) << driver << i;
    }
    void filesOfTheSave()
    {
        QFETCH(QString, driver);
        QFETCH(int, index);
        const FilesCase& c = filesCases().at(index);
        if (!Docs::useDatabaseWithLayouts(driver))
            return;
        QTemporaryDir dir;
        // Not even root writes into a file.
        const QString blocker = dir.filePath(QStringLiteral("blocker"));
        QFile file(blocker);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
        // The blocker lies beside the folder "out", not in it, so it never turns up in the listing
        // of files written.
        const QString folder = c.writable ? dir.filePath(QStringLiteral("out")) : blocker;
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("out")));

        Document document = c.type == Document::Invoice ? Docs::invoice() : Docs::ofKind(c.type, c.subtype);
        document.setElectronicInvoice(c.electronic);
        // Both lists start with an entry of their own. The save has to replace them, not append:
        // with no copies or a temporary number they must come back empty.
        QList<OutputFile> files{OutputFile()};
        QStringList notWritten{QStringLiteral("left from before")};
        TB::IssueRequest request(c.forContinue, false, false);
        request.outputFolder = folder;
        request.outputCopies = c.copies;
        request.outputHash = c.hash;
        request.outputFiles = &files;
        request.filesNotWritten = &notWritten;
        // The reporting row needs the id of the saved document, so it can be inserted only from
        // within the save. It is then stored before the files are written, which is when the hash
        // is looked for.
        if (c.hashKnown)
            request.alsoInTransaction = [](const Document& saved, const QSqlDatabase& db, QString& error) {
                TB::NAVOnlineInvoice row;
                row.setId(saved.getId());
                row.setInvoiceHash(QStringLiteral("A1B2C3"));
                return row.insertToDB(db, error);
            };
        QString error;
        QVERIFY2(TB::Issuer::save(document, request, Docs::db(), error), qPrintable(error));

        // The save stays whatever became of the files.
        QCOMPARE(Docs::count(), 1);
        // A temporary number isn't positive, so the sign alone tells a numbered save from one to
        // be continued.
        QCOMPARE(document.serialNumber() > 0, !c.forContinue);
        QCOMPARE(names(files, false), c.asked);
        QCOMPARE(names(files, true), c.written);
        const QStringList onDisk = c.writable ? QDir(folder).entryList(QDir::Files, QDir::Name) : QStringList();
        // The folder is listed by name while the case lists files in the order of writing: pdf,
        // xml, hash becomes hash, pdf, xml once sorted.
        QStringList expectedOnDisk = c.written;
        expectedOnDisk.sort();
        QCOMPARE(onDisk, expectedOnDisk);
        QCOMPARE(notWritten.size(), c.asked.size() - c.written.size());
        int failed = 0;
        // The counter moves on only at a file not written, so the lines must follow the order of
        // the files. Should one be lacking, value() gives an empty string and the check below
        // fails instead of reading past the end.
        for (const OutputFile& result : std::as_const(files)) {
            QVERIFY(result.fileName.startsWith(folder + QLatin1Char('/')));
            QCOMPARE(result.error.isEmpty(), result.written);
            if (result.written)
                continue;
            QVERIFY2(result.error.contains(QLatin1String(c.reason)), qPrintable(result.error));
            // A folder that refuses the file: the sentence names it.
            if (!c.writable)
                QVERIFY2(result.error.contains(result.fileName), qPrintable(result.error));
            // One line per file, naming the file and the reason.
            const QString line = notWritten.value(failed++);
            QVERIFY2(line.contains(result.fileName) && line.contains(result.error), qPrintable(line));
        }
        // Only the electronic invoice with a known hash gets here. The file must hold the bare
        // hash as the row has it, without a line end.
        if (c.hashKnown && c.written.contains(QStringLiteral("SZ_2024_00001_01.hash.txt"))) {
            QFile hash(document.hashFileName(folder));
            QVERIFY(hash.open(QIODevice::ReadOnly));
            QCOMPARE(hash.readAll(), QByteArray("A1B2C3"));
        }
    }
};

TB_REGISTER_TEST(IssuedFilesTest)
#include "tst_IssuedFiles.moc"
