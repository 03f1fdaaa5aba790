#include "KM/PrintPreview.h"

#include "KM/PreviewView.h"
#include "KM/PrintDialogs.h"
#include "KM/PrintJob.h"
#include "KM/PrintSystem.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPainter>
#include <QScreen>
#include <QTimer>
#include <QtDebug>

namespace KM {

namespace {
// The program's icon when it is installed, else the desktop theme's.
QIcon actionIcon(const QString& resource, const QString& themeName)
{
    return QFile::exists(resource) ? QIcon(resource) : QIcon::fromTheme(themeName);
}

// The PDF file of a print job named so: a '/' of the name is no folder.
QString fileNameOf(const QString& docName)
{
    QString name = docName.trimmed();
    name.replace(QLatin1Char('/'), QLatin1Char('-'));
    return (name.isEmpty() ? QStringLiteral("print") : name) + QStringLiteral(".pdf");
}
}

PrintPreview::PrintPreview(const DocumentPainter* painter, QWidget* parent, Qt::WindowFlags flags) : QMainWindow(parent, flags)
{
    if (painter)
        previewPainter = painter->cloneForJob();
    setupUi(this);

    documentPrinter.setCopyCount(1);
    documentPrinter.setFullPage(true);
    documentPrinter.setOutputFormat(QPrinter::NativeFormat);
    documentPrinter.setPageSize(QPageSize(QPageSize::A4));
    lookForPrinters();

    const QList<QScreen*> screens = QGuiApplication::screens();
    if (!screens.isEmpty())
        resize(windowSizeFor(screens.first()->geometry().size()));

    previewView = new PreviewView(this, &documentPrinter, previewPainter.get());
    setCentralWidget(previewView);
    previewView->setPaintDevice(previewView->viewport());
    if (!previewPainter)
        statusBarPreview->showMessage(
            QCoreApplication::translate("KM::PrintPreview", "There is no page layout for this document."));
    else if (!previewView->isDocumentLoaded())
        statusBarPreview->showMessage(previewPainter->errorText());

    actionPrint->setIcon(actionIcon(QStringLiteral(":/icons/fileprint.png"), QStringLiteral("document-print")));
    actionSave->setIcon(actionIcon(QStringLiteral(":/icons/exportpdf.png"), QStringLiteral("document-save-as")));
    actionSettings->setIcon(actionIcon(QStringLiteral(":/icons/settings.png"), QStringLiteral("document-page-setup")));
    actionZoomIn->setIcon(actionIcon(QStringLiteral(":/icons/zoomin.png"), QStringLiteral("zoom-in")));
    actionZoomOut->setIcon(actionIcon(QStringLiteral(":/icons/zoomout.png"), QStringLiteral("zoom-out")));
    actionClose->setIcon(actionIcon(QStringLiteral(":/icons/exit.png"), QStringLiteral("window-close")));

    connect(actionPrint, &QAction::triggered, this, &PrintPreview::print);
    connect(actionSave, &QAction::triggered, this, &PrintPreview::saveToPDFFile);
    connect(actionSettings, &QAction::triggered, this, &PrintPreview::pageSetup);
    connect(actionZoomIn, &QAction::triggered, previewView, &PreviewView::zoomIn);
    connect(actionZoomOut, &QAction::triggered, previewView, &PreviewView::zoomOut);
    connect(actionClose, &QAction::triggered, this, &QWidget::close);
}

PrintPreview::~PrintPreview()
{
    // The view refers to the preview's painter: it goes first.
    delete previewView;
}

QSize PrintPreview::windowSizeFor(const QSize& screenSize)
{
    return QSize(qMax(800, int(screenSize.width() * 0.75)), qMax(600, int(screenSize.height() * 0.75)));
}

bool PrintPreview::fail(const QString& text)
{
    error = text;
    qWarning().noquote() << "PrintPreview:" << text;
    return false;
}

bool PrintPreview::refuse(const QString& refusal)
{
    jobRefused = true;
    return fail(refusal);
}

bool PrintPreview::printToDevice(bool showDialog)
{
    qDebug() << "printToDevice: enter";
    error.clear();
    lastJobCopies = 0;
    jobRefused = false;
    if (!previewPainter)
        return fail(QCoreApplication::translate("KM::PrintPreview", "There is no page layout for this document."));
    const QString gone = lookForPrinters();
    if (noPrinterAvailable())
        return saveInsteadOfPrinting(showDialog);
    // The dialog's copies belong to the job it is shown for: the copies that follow without it
    // are printed once each.
    documentPrinter.setCopyCount(1);
    const bool toFile = printSystem().printerOf(&documentPrinter).isEmpty();
    // Each job's file is offered under its own name (a copy's name carries its number), in the
    // folder of the one before.
    if (toFile && !documentPrinter.outputFileName().isEmpty() && docNameOfFile != documentPrinter.docName())
        documentPrinter.setOutputFileName(
            QFileInfo(documentPrinter.outputFileName()).dir().filePath(fileNameOf(documentPrinter.docName())));
    // The printer chosen for the copies before went away: the user is told so and chooses where
    // this one goes, rather than it going to another printer without a word.
    if (!gone.isEmpty())
        printDialogs().notice(this, QCoreApplication::translate("KM::PrintPreview", "Print"),
                              QCoreApplication::translate("KM::PrintPreview",
                                                          "The printer %1 is no longer there. Choose where the document is "
                                                          "printed.")
                                  .arg(gone));
    // A file may be overwritten: its name is always shown.
    if (showDialog || toFile || !gone.isEmpty()) {
        if (!printDialogs().print(&documentPrinter, this))
            return false;
        qDebug() << "printToDevice: QPrintDialog -> accepted by user";
    }
    if (!documentPrinter.isValid()) {
        qDebug() << "printToDevice: invalid printer";
        return fail(QCoreApplication::translate("KM::PrintPreview", "The printer is not available."));
    }
    // Qt hands a job to the print system without saying whether it was taken: the print system
    // is asked before and after.
    const QString printer = printSystem().printerOf(&documentPrinter);
    if (!printer.isEmpty()) {
        const QString refused = printSystem().refusal(printer, false);
        if (!refused.isEmpty())
            return refuse(refused);
    }
    const int copies = printer.isEmpty() ? 1 : printSystem().copiesOf(&documentPrinter);

    PrintJob job(*previewPainter);
    emit BeforePrint(job.painter());
    if (!job.loadDocument(0))
        return fail(job.errorText());
    QPainter painter;
    if (!painter.begin(&documentPrinter))
        return fail(QCoreApplication::translate("KM::PrintPreview", "Printing could not be started."));
    const bool drawn = job.drawPages(painter, documentPrinter);
    if (!painter.end() || !drawn)
        return fail(drawn ? QCoreApplication::translate("KM::PrintPreview", "Printing could not be finished.") : job.errorText());
    if (!printer.isEmpty()) {
        const QString refused = printSystem().refusal(printer, true);
        if (!refused.isEmpty())
            return refuse(refused);
    }
    outputIsFile = printer.isEmpty();
    docNameOfFile = outputIsFile ? documentPrinter.docName() : QString();
    lastJobCopies = copies;
    documentPrinter.setCopyCount(1);
    emit AfterPrint(job.painter());
    return true;
}

QString PrintPreview::lookForPrinters()
{
    const PrintSystem& system = printSystem();
    const QStringList printers = system.printers();
    const QString current = system.printerOf(&documentPrinter);
    // A printer that is still there stays, and so does a file the user chose in the print dialog.
    if (current.isEmpty() ? !documentPrinter.outputFileName().isEmpty() : printers.contains(current))
        return QString();
    const QString preferred = system.defaultPrinter();
    const QString chosen = printers.contains(preferred) ? preferred : printers.value(0);
    if (!chosen.isEmpty() && system.select(&documentPrinter, chosen))
        return current;
    // None: Qt's PDF writer without a file, which noPrinterAvailable() tells (an empty file name
    // set after it would take Qt back to the platform's default printer).
    const QPageLayout layout = documentPrinter.pageLayout();
    documentPrinter.setOutputFileName(QString());
    documentPrinter.setOutputFormat(QPrinter::PdfFormat);
    documentPrinter.setPageLayout(layout);
    return QString();
}

bool PrintPreview::noPrinterAvailable() const
{
    // Qt falls back to its PDF writer when the platform has no printer; a file the user chose
    // in the print dialog is a printer's output, not this.
    return documentPrinter.outputFormat() == QPrinter::PdfFormat && documentPrinter.outputFileName().isEmpty();
}

bool PrintPreview::saveInsteadOfPrinting(bool ask)
{
    QString fileName;
    if (ask || pdfFolder.isEmpty()) {
        printDialogs().notice(this, QCoreApplication::translate("KM::PrintPreview", "Print"),
                              QCoreApplication::translate("KM::PrintPreview",
                                                          "No printer can be used on this computer. The document can be "
                                                          "saved as a PDF file instead: choose where."));
        fileName = askPdfFileName();
        if (fileName.isEmpty())
            return false;
        pdfFolder = QFileInfo(fileName).absolutePath();
    } else {
        fileName = QDir(pdfFolder).filePath(fileNameOf(documentPrinter.docName()));
    }
    return printToPdf(fileName, 0);
}

QString PrintPreview::askPdfFileName()
{
    const QString caption = QCoreApplication::translate("KM::PrintPreview", "Save File");
    const QString filter = QCoreApplication::translate("KM::PrintPreview", "PDF Files (*.pdf *.PDF)");
    QString fileName = printDialogs().saveFileNameIn(this, caption, offeredPdfFile(), filter);
    if (!fileName.isEmpty() && !fileName.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive))
        fileName += QLatin1String(".pdf");
    return fileName;
}

bool PrintPreview::printToPdf(const QString& fileName, int mode)
{
    qDebug() << "PrintPreview::printToPdf" << fileName << mode;
    error.clear();
    lastJobCopies = 0;
    jobRefused = false;
    if (!previewPainter)
        return fail(QCoreApplication::translate("KM::PrintPreview", "There is no page layout for this document."));
    if (fileName.isEmpty())
        return fail(QCoreApplication::translate("KM::PrintPreview", "No file name was given for the PDF file."));

    PrintJob job(*previewPainter);
    emit BeforePrint(job.painter());
    if (!job.loadDocument(mode))
        return fail(job.errorText());
    if (!job.writePdf(fileName, documentPrinter.pageLayout(), documentPrinter.resolution(), documentPrinter.docName()))
        return fail(job.errorText());
    outputIsFile = true;
    lastJobCopies = 1;
    emit AfterPrint(job.painter());
    return true;
}

void PrintPreview::print()
{
    if (printToDevice(true) || error.isEmpty())
        return;
    // One job: what the print system refused came out nowhere, and only a finished job is counted.
    const QString text =
        jobRefused ? error + QLatin1Char(' ') + QCoreApplication::translate("KM::PrintPreview", "Nothing was printed or counted.")
                   : error;
    printDialogs().error(this, QCoreApplication::translate("KM::PrintPreview", "Error"), text);
}

QString PrintPreview::offeredPdfFile() const
{
    // Without a folder of the documents' files the home folder, as the print dialog's file does.
    const QString folder = outputFolder.trimmed().isEmpty() ? QDir::homePath() : outputFolder;
    return QDir(folder).filePath(fileNameOf(documentPrinter.docName()));
}

void PrintPreview::saveToPDFFile()
{
    const QString fileName = askPdfFileName();
    if (fileName.isEmpty())
        return;
    if (!printToPdf(fileName, 0))
        printDialogs().error(this, QCoreApplication::translate("KM::PrintPreview", "Error"), error);
}

void PrintPreview::pageSetup()
{
    if (!printDialogs().pageSetup(&documentPrinter, this))
        return;
    documentPrinter.setPageMargins(QMarginsF(15, 15, 15, 15), QPageLayout::Millimeter);
    previewView->setPaintDevice(previewView->viewport());
    previewView->updateLayout();
}

// A nested event loop instead of a sleep: the window keeps repainting while it waits.
bool PrintPreview::waitForPaintDevice(int stepMs, int maxSteps)
{
    QPaintDevice* device = previewPainter ? previewPainter->paintDevice() : nullptr;
    if (!device || !device->paintingActive() || maxSteps < 1)
        return !device || !device->paintingActive();
    qDebug() << "printToDevice: wait for paint device";
    const QDeadlineTimer deadline(qint64(stepMs) * maxSteps);
    while (device->paintingActive() && !deadline.hasExpired()) {
        QEventLoop loop;
        QTimer::singleShot(qMax(1, stepMs), &loop, &QEventLoop::quit);
        loop.exec();
    }
    if (device->paintingActive())
        qDebug() << "printToDevice: wait for paint device";
    return !device->paintingActive();
}

void PrintPreview::setDocName(const QString& name) { documentPrinter.setDocName(name); }

} // namespace KM
