#include "TestRegistry.h"
#include "TestSupport.h"

#include "FakeDocumentPainter.h"
#include "FakePrintSystem.h"
#include "KM/PrintDialogs.h"
#include "KM/PrintPreview.h"
#include "PdfTools.h"

#include <QDir>
#include <QFile>
#include <QFontInfo>
#include <QPrinter>
#include <QTemporaryDir>
#include <QtTest>

namespace {
// Rows of 10 mm under a 30 mm header (15 mm from page 2) above a 20 mm footer: on A4 with
// 15 mm margins page 1 holds 21 rows, every later page 23.
FakeDocumentPainter& prototypeFor(FakeDocumentPainter& painter, int documentId)
{
    painter.millimetres = true;
    painter.begin();
    painter.setParameter(documentId);
    return painter;
}

void addDocument(int id, int rows)
{
    FakeDocumentPainter::documents().insert(id, {QStringLiteral("INV-%1").arg(id), QList<double>(rows, 10.0), 1});
}

// What a print or PDF job reported through the signals.
struct Jobs
{
    explicit Jobs(KM::PrintPreview& preview)
    {
        QObject::connect(&preview, &KM::PrintPreview::BeforePrint, [this](KM::DocumentPainter* painter) { before << painter; });
        QObject::connect(&preview, &KM::PrintPreview::AfterPrint, [this](KM::DocumentPainter* painter) {
            after << painter;
            auto* fake = static_cast<FakeDocumentPainter*>(painter);
            parameters << fake->parameter().toInt();
            modes << fake->loadedMode;
            pageCounts << fake->getPageCount();
        });
    }
    QList<KM::DocumentPainter*> before;
    QList<KM::DocumentPainter*> after;
    QList<int> parameters;
    QList<int> modes;
    QList<int> pageCounts;
};

QByteArray fileContents(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}
}

class PrintOutputTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Whatever printers this machine has: none, unless a test brings its own.
    void init()
    {
        KM::PrintSystem none;
        none.printers = [] { return QStringList(); };
        KM::setPrintSystem(none);
    }
    void cleanup()
    {
        KM::setPrintDialogs({});
        KM::setPrintSystem({});
    }

    // Every layout's geometry is measured in this font: it must be the metric twin of Helvetica.
    void helveticaIsNimbusSans()
    {
        QString family = QFontInfo(QFont(QStringLiteral("Helvetica"))).family();
        family.remove(QRegularExpression(QStringLiteral("\\s*\\[.*\\]$")));
        QCOMPARE(family, QStringLiteral("Nimbus Sans"));
    }

    void pdfPages_data()
    {
        QTest::addColumn<int>("rows");
        QTest::addColumn<int>("pages");
        QTest::newRow("no rows") << 0 << 1;
        QTest::newRow("page 1 full") << 21 << 1;
        QTest::newRow("one row more") << 22 << 2;
        QTest::newRow("page 2 full") << 44 << 2;
        QTest::newRow("page 3 begins") << 45 << 3;
        QTest::newRow("200 rows") << 200 << 9;
    }

    // Read back from the file: A4, the page count of the fit rule, every row exactly once and
    // the page texts.
    void pdfPages()
    {
        QFETCH(int, rows);
        QFETCH(int, pages);
        addDocument(100 + rows, rows);
        FakeDocumentPainter prototype;
        KM::PrintPreview preview(&prototypeFor(prototype, 100 + rows));
        Jobs jobs(preview);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("out.pdf"));

        QVERIFY2(preview.printToPdf(path, 1), qPrintable(preview.errorText()));

        QCOMPARE(PdfTools::pageCount(path), pages);
        QVERIFY2(PdfTools::pageSize(path).contains(QLatin1String("(A4)")), qPrintable(PdfTools::pageSize(path)));
        const QString text = PdfTools::text(path);
        for (int row = 1; row <= rows; ++row)
            QCOMPARE(text.count(QStringLiteral("Row %1 of INV-%2").arg(row, 3, 10, QLatin1Char('0')).arg(100 + rows)), 1);
        QCOMPARE(text.count(QRegularExpression(QStringLiteral("Row \\d+ of"))), rows);
        for (int page = 1; page <= pages; ++page)
            QVERIFY(PdfTools::pageText(path, page).contains(QStringLiteral("Page %1/%2").arg(page).arg(pages)));
        QCOMPARE(jobs.after.size(), 1);
        QCOMPARE(jobs.modes, QList<int>{1});
        QCOMPARE(jobs.pageCounts, QList<int>{pages});
    }

    void fontsAreEmbedded()
    {
        addDocument(3, 3);
        FakeDocumentPainter prototype;
        KM::PrintPreview preview(&prototypeFor(prototype, 3));
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("fonts.pdf"));
        QVERIFY2(preview.printToPdf(path, 0), qPrintable(preview.errorText()));
        const auto fonts = PdfTools::fonts(path);
        QVERIFY(!fonts.isEmpty());
        for (const auto& [name, embedded] : fonts) {
            QVERIFY2(embedded, qPrintable(name));
            QVERIFY2(name.contains(QLatin1String("NimbusSans")), qPrintable(name));
        }
    }

    void unwritablePdf_data()
    {
        QTest::addColumn<QString>("relativePath");
        QTest::newRow("missing folder") << QStringLiteral("missing/out.pdf");
        QTest::newRow("a folder of that name") << QStringLiteral("folder");
        QTest::newRow("no name") << QString();
    }

    // False with a sentence, no AfterPrint (the lists count prints from it), no file left.
    void unwritablePdf()
    {
        QFETCH(QString, relativePath);
        addDocument(4, 30);
        FakeDocumentPainter prototype;
        KM::PrintPreview preview(&prototypeFor(prototype, 4));
        Jobs jobs(preview);
        QTemporaryDir dir;
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("folder")));
        const QString path = relativePath.isEmpty() ? QString() : dir.filePath(relativePath);

        QVERIFY(!preview.printToPdf(path, 0));
        QVERIFY(!preview.errorText().isEmpty());
        QVERIFY(jobs.after.isEmpty());
        QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList{QStringLiteral("folder")});
        QVERIFY(QDir(dir.filePath(QStringLiteral("folder"))).isEmpty());
    }

    void existingFile_data()
    {
        QTest::addColumn<int>("documentId");
        QTest::addColumn<bool>("written");
        QTest::addColumn<QString>("error");
        QTest::newRow("a new PDF replaces the file as a whole") << 5 << true << QString();
        QTest::newRow("a document that cannot be loaded leaves it as it was")
            << 404 << false << QStringLiteral("The document 404 does not exist.");
    }

    // The file is replaced only by a complete PDF, never emptied or left half-written.
    void existingFile()
    {
        QFETCH(int, documentId);
        QFETCH(bool, written);
        QFETCH(QString, error);
        addDocument(5, 2);
        FakeDocumentPainter prototype;
        KM::PrintPreview preview(&prototypeFor(prototype, documentId));
        Jobs jobs(preview);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("old.pdf"));
        QFile old(path);
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("old contents");
        old.close();

        QCOMPARE(preview.printToPdf(path, 1), written);
        QCOMPARE(preview.errorText(), error);
        QCOMPARE(fileContents(path).startsWith("%PDF"), written);
        if (!written)
            QCOMPARE(fileContents(path), QByteArray("old contents"));
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("old.pdf")});
        QCOMPARE(jobs.after.size(), written ? 1 : 0);
    }

    // Two previews of one format print their own documents, whatever the prototype holds
    // later; each job's painter is a clone of its preview's.
    void twoPreviewsOfOnePrototype()
    {
        addDocument(21, 5);
        addDocument(22, 30);
        FakeDocumentPainter prototype;
        prototypeFor(prototype, 21);
        KM::PrintPreview first(&prototype);
        prototype.setParameter(22);
        KM::PrintPreview second(&prototype);
        prototype.setParameter(23);
        Jobs firstJobs(first);
        Jobs secondJobs(second);
        QTemporaryDir dir;
        const QString firstPath = dir.filePath(QStringLiteral("first.pdf"));
        const QString secondPath = dir.filePath(QStringLiteral("second.pdf"));

        QVERIFY(second.printToPdf(secondPath, 0));
        QVERIFY(first.printToPdf(firstPath, 0));
        QVERIFY(second.printToPdf(secondPath, 0));

        const QString firstText = PdfTools::text(firstPath);
        const QString secondText = PdfTools::text(secondPath);
        QVERIFY(firstText.contains(QLatin1String("Document INV-21")));
        QVERIFY(!firstText.contains(QLatin1String("INV-22")));
        QVERIFY(secondText.contains(QLatin1String("Document INV-22")));
        QVERIFY(!secondText.contains(QLatin1String("INV-21")));
        QCOMPARE(firstJobs.parameters, QList<int>{21});
        QCOMPARE(secondJobs.parameters, (QList<int>{22, 22}));
        QCOMPARE(firstJobs.pageCounts, QList<int>{1});
        QCOMPARE(secondJobs.pageCounts, (QList<int>{2, 2}));
        QCOMPARE(firstJobs.before, firstJobs.after);
        for (KM::DocumentPainter* job : firstJobs.after + secondJobs.after) {
            QVERIFY(job != &prototype);
            QVERIFY(job != first.documentPainter() && job != second.documentPainter());
        }
    }

    void printToDevice_data()
    {
        QTest::addColumn<bool>("showDialog");
        QTest::addColumn<bool>("accept");
        QTest::addColumn<QString>("outputFile");
        QTest::addColumn<bool>("printed");
        QTest::addColumn<bool>("failureText");
        QTest::newRow("dialog cancelled") << true << false << QStringLiteral("out.pdf") << false << false;
        QTest::newRow("accepted") << true << true << QStringLiteral("out.pdf") << true << false;
        QTest::newRow("dialog shown for a file output even when not asked")
            << false << true << QStringLiteral("out.pdf") << true << false;
        QTest::newRow("output that cannot be written") << true << true << QStringLiteral("missing/out.pdf") << false << true;
    }

    // The print dialog is a seam; here it chooses a PDF file as the printer's output.
    void printToDevice()
    {
        QFETCH(bool, showDialog);
        QFETCH(bool, accept);
        QFETCH(QString, outputFile);
        QFETCH(bool, printed);
        QFETCH(bool, failureText);
        addDocument(6, 30);
        QTemporaryDir dir;
        const QString path = dir.filePath(outputFile);
        int dialogs = 0;
        KM::PrintDialogs seams;
        seams.print = [&](QPrinter* printer, QWidget*) {
            ++dialogs;
            printer->setOutputFileName(path);
            return accept;
        };
        KM::setPrintDialogs(seams);
        FakeDocumentPainter prototype;
        KM::PrintPreview preview(&prototypeFor(prototype, 6));
        preview.printer()->setOutputFileName(path); // a file output: the dialog is always shown
        Jobs jobs(preview);

        QCOMPARE(preview.printToDevice(showDialog), printed);
        QCOMPARE(dialogs, 1);
        QCOMPARE(!preview.errorText().isEmpty(), failureText);
        QCOMPARE(jobs.after.size(), printed ? 1 : 0);
        if (printed) {
            QCOMPARE(jobs.modes, QList<int>{0});
            QCOMPARE(PdfTools::pageCount(path), 2);
            QVERIFY(PdfTools::text(path).contains(QLatin1String("Row 030 of INV-6")));
        }
    }

    // No printer can be used (the platform offers only Qt's PDF writer, as on this test
    // machine): the user is told so and the pages go into a PDF file chosen in the save dialog,
    // offered in the output folder (else the home folder) under the document's name; further
    // copies follow into the folder chosen; a cancel writes nothing and is no failure.
    void noPrinterSavesPdf_data()
    {
        QTest::addColumn<QString>("outputFolder"); // "" none, "out" the temporary folder
        QTest::addColumn<QString>("typed");        // "" cancel
        QTest::addColumn<QStringList>("written");
        QTest::newRow("offered in the output folder")
            << QStringLiteral("out") << QStringLiteral("SZ 2026-0001_1.pdf")
            << QStringList{QStringLiteral("SZ 2026-0001_1.pdf"), QStringLiteral("SZ 2026-0001_2.pdf")};
        QTest::newRow("no output folder: offered in the home folder, extension added")
            << QString() << QStringLiteral("elso")
            << QStringList{QStringLiteral("SZ 2026-0001_2.pdf"), QStringLiteral("elso.pdf")};
        QTest::newRow("cancelled") << QStringLiteral("out") << QString() << QStringList();
    }
    void noPrinterSavesPdf()
    {
        QFETCH(QString, outputFolder);
        QFETCH(QString, typed);
        QFETCH(QStringList, written);
        addDocument(8, 3);
        const ScratchHome home;
        QTemporaryDir dir;
        QStringList notices;
        QStringList offered;
        int printDialogs = 0;
        KM::PrintDialogs seams;
        seams.print = [&](QPrinter*, QWidget*) { return ++printDialogs, true; };
        seams.notice = [&](QWidget*, const QString&, const QString& text) { notices << text; };
        seams.saveFileNameIn = [&](QWidget*, const QString&, const QString& file, const QString&) {
            offered << file;
            return typed.isEmpty() ? QString() : dir.filePath(typed);
        };
        KM::setPrintDialogs(seams);
        FakeDocumentPainter prototype;
        KM::PrintPreview preview(&prototypeFor(prototype, 8));
        QVERIFY(preview.noPrinterAvailable());
        if (!outputFolder.isEmpty())
            preview.setOutputFolder(dir.path());
        Jobs jobs(preview);

        preview.setDocName(QStringLiteral("SZ 2026/0001_1"));
        QCOMPARE(preview.printToDevice(true), !typed.isEmpty());
        preview.setDocName(QStringLiteral("SZ 2026/0001_2"));
        QCOMPARE(preview.printToDevice(false), !typed.isEmpty());

        QCOMPARE(printDialogs, 0);
        QVERIFY(preview.errorText().isEmpty());
        QCOMPARE(notices.size(), typed.isEmpty() ? 2 : 1);
        QVERIFY2(notices.first().startsWith(QLatin1String("No printer can be used on this computer.")),
                 qPrintable(notices.first()));
        QCOMPARE(offered.first(),
                 QDir(outputFolder.isEmpty() ? home.path() : dir.path()).filePath(QStringLiteral("SZ 2026-0001_1.pdf")));
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files, QDir::Name), written);
        QCOMPARE(jobs.after.size(), int(written.size()));
        QVERIFY(written.isEmpty() || preview.lastOutputIsFile());
        for (const QString& file : written)
            QVERIFY(PdfTools::text(dir.filePath(file)).contains(QLatin1String("Row 003 of INV-8")));
    }

    // Qt hands a job to the print system without a word of whether it was taken: a printer that
    // refuses jobs, found so before the job or when it is handed over, fails the print with the
    // sentence that names it and its state, and no job counts as printed.
    void refusedJob_data()
    {
        QTest::addColumn<int>("refusal");
        QTest::addColumn<bool>("handedOver");
        QTest::newRow("taken") << int(FakePrintSystem::Takes) << true;
        QTest::newRow("refused before the job") << int(FakePrintSystem::RefusesBefore) << false;
        QTest::newRow("refused when handed over") << int(FakePrintSystem::RefusesWhenHandedOver) << true;
    }
    void refusedJob()
    {
        QFETCH(int, refusal);
        QFETCH(bool, handedOver);
        addDocument(9, 3);
        QTemporaryDir dir;
        FakePrintSystem printers(dir.filePath(QStringLiteral("Irodai.pdf")));
        printers.refusal = FakePrintSystem::Refusal(refusal);
        int dialogs = 0;
        QStringList errors;
        KM::PrintDialogs seams;
        seams.print = [&](QPrinter*, QWidget*) { return ++dialogs, true; };
        seams.error = [&](QWidget*, const QString&, const QString& text) { errors << text; };
        KM::setPrintDialogs(seams);
        FakeDocumentPainter prototype;
        KM::PrintPreview preview(&prototypeFor(prototype, 9));
        Jobs jobs(preview);

        const bool taken = refusal == FakePrintSystem::Takes;
        const QString refused = QStringLiteral("The printer Irodai refuses new jobs: it is idle and set not to accept any.");
        QCOMPARE(preview.printToDevice(true), taken);
        QCOMPARE(dialogs, 1);
        QCOMPARE(preview.errorText(), taken ? QString() : refused);
        QCOMPARE(preview.lastJobRefused(), !taken);
        QCOMPARE(jobs.after.size(), taken ? 1 : 0);
        QCOMPARE(preview.lastCopies(), taken ? 1 : 0);
        QCOMPARE(QFile::exists(printers.output), handedOver);
        if (taken)
            QVERIFY(!preview.lastOutputIsFile());
        // The preview's Print is one job: a refused one neither came out nor is counted.
        preview.actionPrint->trigger();
        QCOMPARE(errors, taken ? QStringList() : QStringList{refused + QStringLiteral(" Nothing was printed or counted.")});
    }

    // The copies set in the print dialog are those of the job it was shown for: the copies that
    // follow without it come out once each, and each job says how many it put out.
    void dialogCopiesBelongToTheirJob()
    {
        addDocument(10, 3);
        QTemporaryDir dir;
        FakePrintSystem printers(dir.filePath(QStringLiteral("Irodai.pdf")));
        QList<int> shownWith;
        KM::PrintDialogs seams;
        seams.print = [&](QPrinter* printer, QWidget*) {
            shownWith << printer->copyCount();
            printer->setCopyCount(2);
            return true;
        };
        KM::setPrintDialogs(seams);
        FakeDocumentPainter prototype;
        KM::PrintPreview preview(&prototypeFor(prototype, 10));

        QVERIFY2(preview.printToDevice(true), qPrintable(preview.errorText()));
        QCOMPARE(preview.lastCopies(), 2);
        QVERIFY2(preview.printToDevice(false), qPrintable(preview.errorText()));
        QCOMPARE(preview.lastCopies(), 1);
        QVERIFY2(preview.printToDevice(true), qPrintable(preview.errorText()));
        QCOMPARE(shownWith, (QList<int>{1, 1}));
        QCOMPARE(printers.copies, (QList<int>{2, 1, 2}));
    }

    // A preview looks for printers at each print: when its printer went away it offers a PDF file
    // named as the document's print job (no '/' taken for a folder), and when a printer is there
    // again it prints to it.
    void printersAreLookedForAtEachPrint()
    {
        addDocument(11, 3);
        QTemporaryDir dir;
        FakePrintSystem printers(dir.filePath(QStringLiteral("Irodai.pdf")));
        QStringList offered;
        int dialogs = 0;
        KM::PrintDialogs seams;
        seams.print = [&](QPrinter*, QWidget*) { return ++dialogs, true; };
        seams.notice = [](QWidget*, const QString&, const QString&) {};
        seams.saveFileNameIn = [&](QWidget*, const QString&, const QString& file, const QString&) {
            offered << file;
            return file;
        };
        KM::setPrintDialogs(seams);
        FakeDocumentPainter prototype;
        KM::PrintPreview preview(&prototypeFor(prototype, 11));
        preview.setOutputFolder(dir.path());
        preview.setDocName(QStringLiteral("SZ_2026_0002_01"));
        QVERIFY(!preview.noPrinterAvailable());

        printers.present = false;
        QVERIFY2(preview.printToDevice(true), qPrintable(preview.errorText()));
        QCOMPARE(dialogs, 0);
        QCOMPARE(offered, QStringList{dir.filePath(QStringLiteral("SZ_2026_0002_01.pdf"))});
        QVERIFY(preview.lastOutputIsFile());
        QVERIFY(!QFile::exists(printers.output));

        printers.present = true;
        QVERIFY2(preview.printToDevice(true), qPrintable(preview.errorText()));
        QCOMPARE(dialogs, 1);
        QCOMPARE(offered.size(), 1);
        QVERIFY(!preview.lastOutputIsFile());
        QVERIFY(PdfTools::text(printers.output).contains(QLatin1String("Row 003 of INV-11")));
    }

    // The printer chosen in the dialog for the first copy is deleted before the next one: the
    // user is told so and chooses again, rather than the copy going to another printer without a
    // word; a printer that is still there takes the next copy without a dialog.
    void printerGoneBetweenCopies_data()
    {
        QTest::addColumn<bool>("deleted");
        QTest::addColumn<bool>("accept"); // the dialog of the second copy
        QTest::addColumn<QStringList>("notices");
        QTest::addColumn<int>("dialogs");
        QTest::addColumn<QStringList>("jobs"); // "printer:copy"
        const QStringList gone{QStringLiteral("The printer Raktár is no longer there. Choose where the document is printed.")};
        QTest::newRow("still there") << false << true << QStringList() << 1 << QStringList{"Raktár:1", "Raktár:2"};
        QTest::newRow("deleted, another chosen") << true << true << gone << 2 << QStringList{"Raktár:1", "Irodai:2"};
        QTest::newRow("deleted, dialog cancelled") << true << false << gone << 2 << QStringList{"Raktár:1"};
    }
    void printerGoneBetweenCopies()
    {
        QFETCH(bool, deleted);
        QFETCH(bool, accept);
        QFETCH(QStringList, notices);
        QFETCH(int, dialogs);
        QFETCH(QStringList, jobs);
        addDocument(13, 3);
        QTemporaryDir dir;
        // Two printers whose jobs land in a file each; "Irodai" is the default.
        QStringList printers{QStringLiteral("Irodai"), QStringLiteral("Raktár")};
        const auto fileOf = [&dir](const QString& printer) { return dir.filePath(printer + QStringLiteral(".pdf")); };
        QStringList printed;
        KM::PrintSystem system;
        system.printers = [&] { return printers; };
        system.defaultPrinter = [] { return QStringLiteral("Irodai"); };
        system.select = [&](QPrinter* printer, const QString& name) {
            if (!printers.contains(name))
                return false;
            printer->setOutputFileName(fileOf(name));
            return true;
        };
        // A printer deleted meanwhile is still the one the printer's jobs would go to.
        system.printerOf = [&](const QPrinter* printer) {
            for (const QString& name : {QStringLiteral("Irodai"), QStringLiteral("Raktár")})
                if (printer->outputFileName() == fileOf(name))
                    return name;
            return QString();
        };
        system.copiesOf = [&](const QPrinter* printer) {
            printed << system.printerOf(printer) + QLatin1Char(':') + printer->docName().right(1);
            return 1;
        };
        system.refusal = [](const QString&, bool) { return QString(); };
        KM::setPrintSystem(system);
        QStringList told;
        int shown = 0;
        KM::PrintDialogs seams;
        seams.notice = [&](QWidget*, const QString&, const QString& text) { told << text; };
        seams.print = [&](QPrinter* printer, QWidget*) {
            // The user chooses "Raktár" for the first copy and keeps what is offered afterwards.
            if (++shown == 1)
                system.select(printer, QStringLiteral("Raktár"));
            return shown == 1 || accept;
        };
        KM::setPrintDialogs(seams);
        FakeDocumentPainter prototype;
        KM::PrintPreview preview(&prototypeFor(prototype, 13));

        preview.setDocName(QStringLiteral("Szla_2026_0003_1"));
        QVERIFY2(preview.printToDevice(true), qPrintable(preview.errorText()));
        if (deleted)
            printers.removeAll(QStringLiteral("Raktár"));
        preview.setDocName(QStringLiteral("Szla_2026_0003_2"));
        QCOMPARE(preview.printToDevice(false), accept);

        QCOMPARE(told, notices);
        QCOMPARE(shown, dialogs);
        QCOMPARE(printed, jobs);
        QVERIFY(preview.errorText().isEmpty());
    }

    // A copy printed to a file is offered a file of its own name (a copy's name carries its
    // number) in the folder the user chose for the copy before; the same job printed again is
    // offered the file chosen for it.
    void fileOfEachCopy_data()
    {
        QTest::addColumn<QString>("chosen"); // the file typed for the first copy, in the temporary folder
        QTest::addColumn<QString>("secondName");
        QTest::addColumn<QString>("offered"); // to the second job
        QTest::newRow("offered name kept") << "Szla_2026_0004_01.pdf"
                                           << "Szla_2026_0004_02"
                                           << "Szla_2026_0004_02.pdf";
        QTest::newRow("own name in another folder") << "masolatok/elso.pdf"
                                                    << "Szla_2026_0004_02"
                                                    << "masolatok/Szla_2026_0004_02.pdf";
        QTest::newRow("a slash of the name") << "Szla_2026_0004_01.pdf"
                                             << "SZ 2026/0004_02"
                                             << "SZ 2026-0004_02.pdf";
        QTest::newRow("same job again") << "masolatok/elso.pdf"
                                        << "Szla_2026_0004_01"
                                        << "masolatok/elso.pdf";
    }
    void fileOfEachCopy()
    {
        QFETCH(QString, chosen);
        QFETCH(QString, secondName);
        QFETCH(QString, offered);
        addDocument(14, 3);
        QTemporaryDir dir;
        QVERIFY(QDir(dir.path()).mkpath(QStringLiteral("masolatok")));
        FakePrintSystem printers(dir.filePath(QStringLiteral("Irodai.pdf")));
        QStringList shownFiles;
        KM::PrintDialogs seams;
        seams.print = [&](QPrinter* printer, QWidget*) {
            shownFiles << printer->outputFileName();
            // The first dialog: the user chooses a file instead of the printer.
            if (shownFiles.size() == 1)
                printer->setOutputFileName(dir.filePath(chosen));
            return true;
        };
        KM::setPrintDialogs(seams);
        FakeDocumentPainter prototype;
        KM::PrintPreview preview(&prototypeFor(prototype, 14));

        preview.setDocName(QStringLiteral("Szla_2026_0004_01"));
        QVERIFY2(preview.printToDevice(true), qPrintable(preview.errorText()));
        preview.setDocName(secondName);
        QVERIFY2(preview.printToDevice(false), qPrintable(preview.errorText()));

        QCOMPARE(shownFiles, (QStringList{printers.output, dir.filePath(offered)}));
        QVERIFY(preview.lastOutputIsFile());
        QVERIFY(PdfTools::text(dir.filePath(chosen)).contains(QLatin1String("Row 003 of INV-14")));
        QVERIFY(PdfTools::text(dir.filePath(offered)).contains(QLatin1String("Row 003 of INV-14")));
        QVERIFY(!QFile::exists(printers.output));
    }

    void refusalSentences_data()
    {
        QTest::addColumn<bool>("found");
        QTest::addColumn<bool>("accepting");
        QTest::addColumn<int>("state");
        QTest::addColumn<QString>("sentence");
        QTest::newRow("rejecting jobs, idle")
            << true << false << 3 << "The printer PDF refuses new jobs: it is idle and set not to accept any.";
        QTest::newRow("rejecting jobs, stopped")
            << true << false << 5 << "The printer PDF refuses new jobs: it is stopped and set not to accept any.";
        QTest::newRow("taking jobs, yet this one refused")
            << true << true << 4 << "The print system did not take the job for the printer PDF (it is printing).";
        QTest::newRow("gone") << false << true << 3
                              << "The print system did not take the job: the printer PDF is no longer there.";
    }
    void refusalSentences()
    {
        QFETCH(bool, found);
        QFETCH(bool, accepting);
        QFETCH(int, state);
        QFETCH(QString, sentence);
        QCOMPARE(KM::refusalText(QStringLiteral("PDF"), found, accepting, state), sentence);
    }

    void saveToPdfFile_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("written");
        QTest::addColumn<bool>("errorShown");
        QTest::newRow("extension added") << QStringLiteral("invoice") << QStringLiteral("invoice.pdf") << false;
        QTest::newRow("extension kept") << QStringLiteral("invoice.PDF") << QStringLiteral("invoice.PDF") << false;
        QTest::newRow("cancelled") << QString() << QString() << false;
        QTest::newRow("folder missing") << QStringLiteral("missing/invoice") << QString() << true;
    }

    // The toolbar's Save: the file dialog and the error message are seams.
    void saveToPdfFile()
    {
        QFETCH(QString, typed);
        QFETCH(QString, written);
        QFETCH(bool, errorShown);
        addDocument(7, 3);
        QTemporaryDir dir;
        QStringList errors;
        KM::PrintDialogs seams;
        seams.saveFileNameIn = [&](QWidget*, const QString&, const QString&, const QString&) {
            return typed.isEmpty() ? QString() : dir.filePath(typed);
        };
        seams.error = [&](QWidget*, const QString&, const QString& text) { errors << text; };
        KM::setPrintDialogs(seams);
        FakeDocumentPainter prototype;
        KM::PrintPreview preview(&prototypeFor(prototype, 7));

        preview.actionSave->trigger();

        const QStringList files = QDir(dir.path()).entryList(QDir::Files);
        QCOMPARE(files, written.isEmpty() ? QStringList() : QStringList{written});
        QCOMPARE(errors.size(), errorShown ? 1 : 0);
        if (errorShown)
            QVERIFY2(errors.first().contains(dir.filePath(typed)), qPrintable(errors.first()));
    }

    // The toolbar's Save offers the document's file name, in the folder of the documents' files
    // or, when none is set, in the home folder; a '/' of the name is no folder.
    void pdfFileOffered_data()
    {
        QTest::addColumn<QString>("outputFolder"); // "out" the temporary folder
        QTest::addColumn<QString>("docName");
        QTest::addColumn<QString>("offeredIn"); // "out" or "home"
        QTest::addColumn<QString>("offeredName");
        QTest::newRow("output folder") << "out"
                                       << "Szla_2026_0001_01"
                                       << "out"
                                       << "Szla_2026_0001_01.pdf";
        QTest::newRow("no output folder") << ""
                                          << "Szla_2026_0001_01"
                                          << "home"
                                          << "Szla_2026_0001_01.pdf";
        QTest::newRow("output folder of blanks") << "  "
                                                 << "Szla_2026_0001_01"
                                                 << "home"
                                                 << "Szla_2026_0001_01.pdf";
        QTest::newRow("unnumbered, a slash") << ""
                                             << "SZ 2026/-1"
                                             << "home"
                                             << "SZ 2026--1.pdf";
        QTest::newRow("no name") << ""
                                 << ""
                                 << "home"
                                 << "print.pdf";
    }
    void pdfFileOffered()
    {
        QFETCH(QString, outputFolder);
        QFETCH(QString, docName);
        QFETCH(QString, offeredIn);
        QFETCH(QString, offeredName);
        addDocument(12, 3);
        const ScratchHome home;
        QTemporaryDir dir;
        QStringList offered;
        KM::PrintDialogs seams;
        seams.saveFileNameIn = [&](QWidget*, const QString&, const QString& file, const QString&) {
            offered << file;
            return file;
        };
        KM::setPrintDialogs(seams);
        FakeDocumentPainter prototype;
        KM::PrintPreview preview(&prototypeFor(prototype, 12));
        preview.setOutputFolder(outputFolder == QLatin1String("out") ? dir.path() : outputFolder);
        preview.setDocName(docName);

        preview.actionSave->trigger();

        const QString expected = QDir(offeredIn == QLatin1String("out") ? dir.path() : home.path()).filePath(offeredName);
        QCOMPARE(offered, QStringList{expected});
        QVERIFY(PdfTools::text(expected).contains(QLatin1String("Row 003 of INV-12")));
    }
};

TB_REGISTER_TEST(PrintOutputTest)
#include "tst_PrintOutput.moc"
