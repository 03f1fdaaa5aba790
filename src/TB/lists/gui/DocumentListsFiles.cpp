// The file exports of the document lists that write one document's files: the invoice data built
// anew, and the output files of a document (PDF, invoice-data XML, hash).
#include "TB/lists/gui/DocumentListsDlg.h"

#include "TB/document/Document.h"
#include "TB/foundation/DBConnection.h"
#include "TB/foundation/MessageService.h"
#include "TB/lists/ExportWriter.h"
#include "TB/reporting/NAVOnlineInvoiceXML.h"

#include <QFileDialog>
#include <QStandardPaths>

namespace TB {

namespace {

QString askXmlFileName(QWidget* parent, const QString& proposedName)
{
    const QStringList folders = QStandardPaths::standardLocations(QStandardPaths::DocumentsLocation);
    const QString folder = folders.isEmpty() ? QString() : folders.first();
    QFileDialog dialog(parent, DocumentListsDlg::tr("Export..."), folder, DocumentListsDlg::tr("XML file (*.xml)"));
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

DocumentListsDlg::XmlFileChooser& xmlFileChooser()
{
    static DocumentListsDlg::XmlFileChooser chooser = askXmlFileName;
    return chooser;
}

}

void DocumentListsDlg::setXmlFileChooser(XmlFileChooser chooser)
{
    xmlFileChooser() = chooser ? std::move(chooser) : XmlFileChooser(askXmlFileName);
}

void DocumentListsDlg::clickOnBtnNAVOnlineInvoiceXMLExport()
{
    if (!hasSelection())
        return;
    Document document;
    QString error;
    if (!document.loadFromDB(selectedDocumentId, true, true, mainDatabase(), error)) {
        critical(tr("Critical error"), QStringLiteral("doc.loadFromDB:\n") + error);
        return;
    }
    if (document.type() != Document::Invoice)
        return;
    const QString fileName = xmlFileChooser()(this, invoiceDataFileName(document.year(), document.serialNumber()));
    if (fileName.trimmed().isEmpty())
        return;
    QString xml;
    // The builder writes through QSaveFile: a refused invoice or a failed write keeps the old file.
    if (NAVOnlineInvoiceXML().doExport(fileName, document, xml, error) != 0)
        critical(QStringLiteral("Error"), error);
}

} // namespace TB
