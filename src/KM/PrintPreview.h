#pragma once

#include "ui_PrintPreview.h"

#include "KM/DocumentPainter.h"

#include <QMainWindow>
#include <QPrinter>

namespace KM {

class PreviewView;

// The preview and print window of one document. It works on its own clone of the painter it
// is given, taken with the painter's parameter at construction, and every print or PDF job
// takes a further clone of that: open previews and jobs never share a document. It may be
// used unshown to print or to write a PDF file. Paper is A4 until the page set-up changes it.
class PrintPreview : public QMainWindow, public Ui::frmPrintPreview
{
    Q_OBJECT

public:
    explicit PrintPreview(const DocumentPainter* painter, QWidget* parent = nullptr, Qt::WindowFlags flags = {});
    ~PrintPreview() override;

    // Prints every page, showing the print dialog when asked (always when the printer writes
    // a PDF file, offered under the job's own name in the folder of the one before). The
    // printers are looked for at each print: one that came (back) is used; one that went away is
    // not, and the user is told so and chooses in the dialog. Where no printer can be used, the
    // user is told so and the pages go into a PDF file instead: asked for when the dialog would
    // be shown, else beside the one chosen before. The copies set in the dialog are those of
    // this job only. False when the dialog was cancelled (errorText() empty) or the job failed,
    // also when the print system refused it (the sentence names the printer and its state;
    // lastJobRefused() tells it).
    bool printToDevice(bool showDialog);
    // Writes every page into a PDF file; the document is loaded with the print mode first.
    bool printToPdf(const QString& fileName, int mode);
    // Waits, without blocking the event loop, until the preview's painter no longer paints on
    // its device; false when it still does after stepMs x maxSteps.
    bool waitForPaintDevice(int stepMs, int maxSteps);
    void setDocName(const QString& name);
    // The folder the print dialog and "Save as PDF" offer for a PDF file, named after the
    // document; empty: the home folder.
    void setOutputFolder(const QString& folder) { outputFolder = folder; }

    // The reason of the last failure, a sentence for the user; empty after a cancel.
    const QString& errorText() const { return error; }
    // Whether the last finished job wrote a file rather than paper.
    bool lastOutputIsFile() const { return outputIsFile; }
    // The copies the last finished job put out: what the print dialog asked of a printer, one
    // for a file; 0 when the last job failed or was cancelled.
    int lastCopies() const { return lastJobCopies; }
    // The print system refused the last job: none of it came out.
    bool lastJobRefused() const { return jobRefused; }
    // No printer can be used here: the platform offers only its PDF writer.
    bool noPrinterAvailable() const;
    PreviewView* view() const { return previewView; }
    // The preview's own painter (not a job's).
    DocumentPainter* documentPainter() const { return previewPainter.get(); }
    QPrinter* printer() { return &documentPrinter; }

    // Three quarters of the screen, at least 800 x 600.
    static QSize windowSizeFor(const QSize& screenSize);

Q_SIGNALS:
    // Both carry the job's painter, valid only while the signal is delivered. BeforePrint
    // comes before the document is loaded, so what a handler stores appears in the print;
    // AfterPrint comes only when every page has been written.
    void BeforePrint(KM::DocumentPainter* docPainter);
    void AfterPrint(KM::DocumentPainter* docPainter);

public Q_SLOTS:
    void print();
    void saveToPDFFile();
    void pageSetup();

private:
    bool fail(const QString& text);
    bool refuse(const QString& refusal);
    // Points the printer at a printer there is now (the one it had, else the default), or at
    // Qt's PDF writer when there is none. Returns the printer it had when that one went away
    // and another was chosen; else empty.
    QString lookForPrinters();
    // The PDF file the dialogs offer: the document's name in the output folder (or home folder).
    QString offeredPdfFile() const;
    // Printing without a printer: the copy is saved as a PDF file.
    bool saveInsteadOfPrinting(bool ask);
    // Asks for the PDF file to write, offered in the output folder; empty when cancelled.
    QString askPdfFileName();

    QPrinter documentPrinter{QPrinter::ScreenResolution};
    DocumentPainterPtr previewPainter;
    PreviewView* previewView = nullptr;
    QString error;
    QString outputFolder;
    // Where the copies go when no printer can be used, once the user chose the first one's file.
    QString pdfFolder;
    // The print job whose file the user chose last (empty when the last job went to a printer).
    QString docNameOfFile;
    bool outputIsFile = false;
    int lastJobCopies = 0;
    bool jobRefused = false;
};

} // namespace KM
