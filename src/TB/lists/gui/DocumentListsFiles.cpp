// The file exports of the document lists that write one document's files: the invoice data built
// anew, and the output files of a document (PDF, invoice-data XML, hash).
#include "TB/document/Document.h"
#include "TB/foundation/DBConnection.h"
#include "TB/foundation/MessageService.h"
#include "TB/foundation/Seams.h"
#include "TB/foundation/Settings.h"
#include "TB/issuing/OutputFiles.h"
#include "TB/listframework/ExportWriter.h"
#include "TB/lists/gui/DocumentListsDlg.h"
#include "TB/reporting/NAVOnlineInvoiceXML.h"

#include <QFileDialog>
#include <QStandardPaths>

namespace TB {

namespace {

// Where to write an invoice's regenerated invoice data, the proposed file name given; empty when
// the user cancelled.
QString askXmlFileName(QWidget* parent, const QString& proposedName)
{
    const QString filter = DocumentListsDlg::tr("XML file (*.xml)");
    if (const auto chooser = seam(&Seams::saveFile)) {
        QString selectedFilter;
        return chooser(parent, proposedName, filter, selectedFilter);
    }
    const QStringList folders = QStandardPaths::standardLocations(QStandardPaths::DocumentsLocation);
    const QString folder = folders.isEmpty() ? QString() : folders.first();
    QFileDialog dialog(parent, DocumentListsDlg::tr("Export..."), folder, filter);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setFilter(QDir::AllEntries | QDir::Writable | QDir::NoDotAndDotDot);
    // The suffix is added before the dialog asks about replacing a file.
    dialog.setDefaultSuffix(QStringLiteral("xml"));
    dialog.selectFile(proposedName);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return QString();
    return dialog.selectedFiles().first();
}

// The folder of the e-invoice files, starting in the given one; empty when the user cancelled.
QString askFolder(QWidget* parent, const QString& startFolder)
{
    if (const auto chooser = seam(&Seams::folder))
        return chooser(parent, startFolder);
    QFileDialog dialog(parent, DocumentListsDlg::tr("Search for export location..."), startFolder);
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setOption(QFileDialog::ShowDirsOnly);
    dialog.setLabelText(QFileDialog::Accept, DocumentListsDlg::tr("Export into current directory"));
    dialog.setLabelText(QFileDialog::Reject, DocumentListsDlg::tr("Cancel"));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return QString();
    return dialog.selectedFiles().first();
}

// The selected document with its lines and totals; false after the error box.
bool loadWithLines(int id, Document& document)
{
    QString error;
    if (document.loadFromDB(id, true, true, mainDatabase(), error))
        return true;
    critical(DocumentListsDlg::tr("Critical error"), QStringLiteral("doc.loadFromDB:\n") + error);
    return false;
}

}

bool DocumentListsDlg::saveDocumentFiles(QString& folder, const Document& document, int copyIndex, QStringList& failures)
{
    if (folder.isEmpty())
        folder = settings.getDocumentAutoSaveDir();
    QList<OutputFile> files;
    OutputFiles::writeCopy(document, mainDatabase(), folder, copyIndex, true, files);
    const int before = failures.size();
    for (const OutputFile& file : std::as_const(files))
        if (!file.written)
            failures << file.error;
    return failures.size() == before;
}

void DocumentListsDlg::clickOnBtnNAVOnlineInvoiceEInvoiceExport()
{
    Document document;
    if (!hasSelection() || !loadWithLines(selectedDocumentId, document))
        return;
    if (!document.electronicInvoice()) {
        warning(tr("Warning"), tr("It is not an e-invoice!"));
        return;
    }
    QString start = settings.getDocumentAutoSaveDir();
    if (!QDir(start).exists()) {
        const QStringList folders = QStandardPaths::standardLocations(QStandardPaths::DocumentsLocation);
        start = folders.isEmpty() ? QString() : folders.first();
    }
    QString folder = askFolder(this, start);
    if (folder.trimmed().isEmpty())
        return;
    QStringList failures;
    if (!saveDocumentFiles(folder, document, 1, failures))
        warning(tr("Warning"), tr("These files were not written:") + QLatin1Char('\n') + failures.join(QLatin1Char('\n')));
}

void DocumentListsDlg::clickOnBtnNAVOnlineInvoiceXMLExport()
{
    Document document;
    if (!hasSelection() || !loadWithLines(selectedDocumentId, document))
        return;
    if (document.type() != Document::Invoice)
        return;
    const QString fileName = askXmlFileName(this, invoiceDataFileName(document.year(), document.issuedSerialText()));
    if (fileName.trimmed().isEmpty())
        return;
    QString xml;
    QString error;
    // The builder writes through QSaveFile: a refused invoice or a failed write keeps the old file.
    if (NAVOnlineInvoiceXML().doExport(fileName, document, xml, error) != 0)
        critical(DocumentListsDlg::tr("Error"), error);
}

} // namespace TB
