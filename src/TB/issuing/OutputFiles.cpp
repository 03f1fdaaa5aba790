/*
 * Turns a numbered document into files on disk: the PDF rendered through its format's layout, the
 * invoice data and the electronic-invoice hash. One call of writeCopy runs these writers for one
 * copy, and a writer that fails does not stop the ones after it. A writer answers false with a
 * sentence, which ends up in the OutputFile entry of the file. The invoice data and the hash come
 * from the reporting row stored under the document's id, so the document has to be stored before
 * they are asked for.
 */
#include "TB/issuing/OutputFiles.h"

#include "KM/PrintJob.h"
#include "TB/document/Document.h"
#include "TB/document/DocumentTexts.h"
#include "TB/document/NAVOnlineInvoice.h"
#include "TB/foundation/Settings.h"
#include "TB/printing/DocumentFormats.h"
#include "TB/reporting/NAVOnlineInvoiceXML.h"

#include <QCoreApplication>
#include <QSaveFile>
#include <QtDebug>

namespace TB {
namespace OutputFiles {

namespace {
// The folder of the automatic output; a default name is never made in the file system's root.
bool autoSaveFolder(QString& folder, QString& error)
{
    folder = settings.getDocumentAutoSaveDir();
    if (folder.isEmpty())
        error = noFolderText();
    return !folder.isEmpty();
}

// QSaveFile writes to a temporary file and puts it in place of the target only on commit. A
// failure of open, write or commit therefore leaves an older file of that name as it was. An empty
// text writes 0 bytes, which counts as success; only a negative result is an error.
bool writeText(const QString& fileName, const QString& text, QString& error)
{
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly) || file.write(text.toUtf8()) < 0 || !file.commit()) {
        qDebug().noquote() << "File write error: " + file.errorString();
        error = trDocument(QT_TRANSLATE_NOOP("Document", "The file %1 cannot be written: %2")).arg(fileName, file.errorString());
        return false;
    }
    return true;
}

// True means refused, the reverse of the writers' results, so a caller returns false when this
// returns true. A document saved to be continued has a negative number: -3 is refused just as 0
// is, and 1 is the first number accepted.
bool refuseUnnumbered(const Document& document, QString& error)
{
    if (document.serialNumber() >= 1)
        return false;
    error = trDocument(
        QT_TRANSLATE_NOOP("Document", "The document has no number yet: its files are written once it is saved with a number."));
    return true;
}

// The entry starts with written false and an empty error; writeCopy fills both from the writer's
// result.
OutputFile asked(OutputFile::Kind kind, int copy, const QString& fileName)
{
    OutputFile file;
    file.kind = kind;
    file.copy = copy;
    file.fileName = fileName;
    return file;
}
} // namespace

namespace {
// Null when the format id is not registered or its format has no painter. The painter pointer is
// copied out of a local DocumentFormat, and the callers here use it without deleting it.
KM::DocumentPainter* layoutOf(const Document& document)
{
    DocumentFormat format;
    format.setId(document.formatId());
    return documentFormats.findById(format) ? format.painter : nullptr;
}
} // namespace

bool hasLayout(const Document& document) { return layoutOf(document) != nullptr; }

// The layout, the number and the folder are checked before anything is rendered. fileName is
// assigned only after the PDF is written, so an empty name stays empty on failure.
bool exportPdf(const Document& document, QString& fileName, int copyIndex, QString& error, int printMode)
{
    error.clear();
    const KM::DocumentPainter* layout = layoutOf(document);
    if (!layout) {
        error = QCoreApplication::translate("QApplication", "Format of the document is invalid!");
        return false;
    }
    if (refuseUnnumbered(document, error))
        return false;
    QString folder;
    if (fileName.isEmpty() && !autoSaveFolder(folder, error))
        return false;
    const QString target = fileName.isEmpty() ? document.pdfFileName(folder, copyIndex) : fileName;
    KM::PrintJob job(*layout);
    // The job is given only the id and loads the stored document by it: changes in the object that
    // were not saved do not show in the PDF.
    job.painter()->setParameter(document.getId());
    if (!job.loadDocument(printMode) ||
        !job.writePdf(target, KM::PrintJob::defaultPageLayout(), KM::PrintJob::screenResolution(), document.numberText())) {
        error = job.errorText();
        return false;
    }
    fileName = target;
    return true;
}

bool writeXmlFile(const Document& document, const QSqlDatabase& db, QString& fileName, int copyIndex, QString& error)
{
    error.clear();
    if (refuseUnnumbered(document, error))
        return false;
    NAVOnlineInvoice row;
    row.setId(document.getId());
    // A load that fails without an error text found no row, and the invoice data is then built
    // below. One with a text is a failed read and ends here, because a stored XML might exist that
    // a new one would wrongly replace.
    if (!NAVOnlineInvoice::table().load(db, row, error) && !error.isEmpty())
        return false;
    QString folder;
    if (fileName.isEmpty()) {
        if (!autoSaveFolder(folder, error))
            return false;
        // Unlike in exportPdf, the name is handed back before the file is written, so the caller
        // has it after a failure too.
        fileName = document.xmlFileName(folder, copyIndex);
    }
    if (!row.xmlInvoice().isEmpty())
        return writeText(fileName, row.xmlInvoice(), error);
    // Not reported yet (or never, in test mode): the file holds the same bytes that would be reported.
    QString xml;
    // Zero is success. The sentence below fills in when the export gave no reason, so that false
    // does not reach the user without one.
    if (NAVOnlineInvoiceXML().doExport(fileName, document, xml, error) != 0) {
        if (error.isEmpty())
            error = trDocument(QT_TRANSLATE_NOOP("Document", "The invoice data of this document cannot be built."));
        return false;
    }
    return true;
}

bool writeHashFile(const Document& document, const QSqlDatabase& db, const QString& fileName, QString& error)
{
    error.clear();
    if (document.type() != Document::Invoice || !document.electronicInvoice()) {
        error = trDocument(QT_TRANSLATE_NOOP("Document", "Only an electronic invoice has an electronic-invoice hash."));
        return false;
    }
    NAVOnlineInvoice row;
    row.setId(document.getId());
    // Three cases end here: a failed read, which brings its own text, a missing row and a row
    // without a hash. The last two leave error empty and get the sentence below.
    if (!NAVOnlineInvoice::table().load(db, row, error) || row.invoiceHash().isEmpty()) {
        if (error.isEmpty())
            error = trDocument(QT_TRANSLATE_NOOP(
                "Document", "The electronic-invoice hash is not known yet: the tax authority has not accepted the invoice."));
        return false;
    }
    return writeText(fileName, row.invoiceHash(), error);
}

// For an electronic invoice with hash set, copies 1 and 2 take two calls and append six entries:
// PDF, invoice data and hash for each. Both hash entries carry the same name, and the second call
// writes that file again.
void writeCopy(const Document& document, const QSqlDatabase& db, const QString& folder, int copy, bool hash,
               QList<OutputFile>& files)
{
    OutputFile pdf = asked(OutputFile::Kind::Pdf, copy, document.pdfFileName(folder, copy));
    pdf.written = exportPdf(document, pdf.fileName, copy, pdf.error);
    files << pdf;
    // Other documents have no invoice data: nothing is missing without it.
    if (document.type() != Document::Invoice)
        return;
    OutputFile xml = asked(OutputFile::Kind::InvoiceData, copy, document.xmlFileName(folder, copy));
    xml.written = writeXmlFile(document, db, xml.fileName, copy, xml.error);
    files << xml;
    if (!hash || !document.electronicInvoice())
        return;
    // Its name carries no copy: one file whatever the copies.
    OutputFile hashFile = asked(OutputFile::Kind::Hash, 1, document.hashFileName(folder));
    hashFile.written = writeHashFile(document, db, hashFile.fileName, hashFile.error);
    files << hashFile;
}

QStringList notWritten(const QList<OutputFile>& files)
{
    QStringList names;
    // Both values go into one arg call. With chained calls, a "%2" inside a file name would be
    // taken for the placeholder of the reason.
    for (const OutputFile& file : files)
        if (!file.written)
            names << QStringLiteral("%1 (%2)").arg(file.fileName, file.error);
    return names;
}

QString noFolderText() { return trDocument(QT_TRANSLATE_NOOP("Document", "No folder is set for the automatic output files.")); }

} // namespace OutputFiles
} // namespace TB
