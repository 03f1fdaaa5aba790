#include "KM/PrintJob.h"
#include "TB/document/Document.h"
#include "TB/document/NAVOnlineInvoice.h"
#include "TB/foundation/Settings.h"
#include "TB/foundation/Statement.h"

#include <QCoreApplication>
#include <QSaveFile>
#include <QtDebug>

namespace TB {

namespace {
Document::InvoiceDataBuilder& invoiceDataBuilder()
{
    static Document::InvoiceDataBuilder builder;
    return builder;
}

// Texts of the document model share one context.
QString trOutput(const char* source) { return QCoreApplication::translate("Document", source); }

// A number prefix is typed by users ("SZ/", "../x"): it must neither name another folder nor
// hold characters a file system refuses.
QString fileNamePart(const QString& text)
{
    static const QString forbidden = QStringLiteral("/\\:*?\"<>|");
    QString part = text;
    for (QChar& c : part)
        if (c.unicode() < 0x20 || c.unicode() == 0x7f || forbidden.contains(c))
            c = QLatin1Char('_');
    for (int i = 0; i < part.size() && part.at(i) == QLatin1Char('.'); ++i)
        part[i] = QLatin1Char('_');
    return part;
}

// The folder of the automatic output; a default name is never made in the file system's root.
bool autoSaveFolder(QString& folder, QString& error)
{
    folder = settings.getDocumentAutoSaveDir();
    if (folder.isEmpty())
        error = trOutput(QT_TRANSLATE_NOOP("Document", "No folder is set for the automatic output files."));
    return !folder.isEmpty();
}

bool writeText(const QString& fileName, const QString& text, QString& error)
{
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly) || file.write(text.toUtf8()) < 0 || !file.commit()) {
        qDebug().noquote() << "File write error: " + file.errorString();
        error = trOutput(QT_TRANSLATE_NOOP("Document", "The file %1 cannot be written: %2")).arg(fileName, file.errorString());
        return false;
    }
    return true;
}
}

void Document::setInvoiceDataBuilder(InvoiceDataBuilder builder) { invoiceDataBuilder() = std::move(builder); }

bool Document::checkReportable(bool freeze, QString& error) const
{
    // Without the reporting layer (tools of the core alone) there is nothing to check against.
    if (!invoiceDataBuilder())
        return true;
    // A copy that is not stored yet: the builder names it "this invoice", not by the placeholder.
    Document probe(*this);
    probe.setId(0);
    if (probe.d.serialNumber <= 0) {
        if (freeze) {
            probe.d.taxPolicy = settings.getTaxPolicy();
            probe.d.cashAccounting = settings.isCashAccounting();
            probe.d.numberPrefix = numberPrefixFor(d.type, d.subtype);
        }
        probe.d.serialNumber = 1;
    }
    probe.calculateTotals();
    QString reason;
    if (invoiceDataBuilder()(probe, QString(), reason))
        return true;
    error =
        reason.isEmpty() ? trOutput(QT_TRANSLATE_NOOP("Document", "The invoice data of this document cannot be built.")) : reason;
    return false;
}

QString Document::outputFileName(const QString& folder, const QString& defaultPrefix, const QString& extension,
                                 int copyIndex) const
{
    if (d.serialNumber < 1)
        return QString();
    QString prefix = d.numberPrefix.trimmed();
    if (prefix.isEmpty())
        prefix = QCoreApplication::translate("QApplication", defaultPrefix.toUtf8().constData());
    const int width = qMax(0, settings.getDocumentNumberLeadingZeros());
    const QString separator = folder.endsWith(QLatin1Char('/')) ? QString() : QStringLiteral("/");
    return folder + separator + fileNamePart(prefix) +
           QStringLiteral("_%1_%2_%3.")
               .arg(d.year, 4, 10, QLatin1Char('0'))
               .arg(d.serialNumber, width, 10, QLatin1Char('0'))
               .arg(copyIndex, 2, 10, QLatin1Char('0')) +
           extension;
}

QString Document::pdfFileName(const QString& folder, int copyIndex) const
{
    return outputFileName(folder, QStringLiteral(QT_TRANSLATE_NOOP("QApplication", "Inv")), QStringLiteral("pdf"), copyIndex);
}

QString Document::xmlFileName(const QString& folder, int copyIndex) const
{
    return outputFileName(folder, QStringLiteral(QT_TRANSLATE_NOOP("QApplication", "Inv")), QStringLiteral("xml"), copyIndex);
}

QString Document::hashFileName(const QString& folder) const
{
    return outputFileName(folder, QStringLiteral(QT_TRANSLATE_NOOP("QApplication", "Inv")), QStringLiteral("hash.txt"), 1);
}

// The output runs without a window; parent is kept for the callers' spelling.
bool Document::exportPdf(QWidget*, QString& fileName, int copyIndex, QString& error) const
{
    error.clear();
    DocumentFormat format;
    format.setId(d.formatId);
    if (!documentFormats.findById(format) || !format.painter) {
        error = QCoreApplication::translate("QApplication", "Format of the document is invalid!");
        return false;
    }
    if (d.serialNumber < 1) {
        error = trOutput(QT_TRANSLATE_NOOP(
            "Document", "The document has no number yet: its files are written once it is saved with a number."));
        return false;
    }
    QString folder;
    if (fileName.isEmpty() && !autoSaveFolder(folder, error))
        return false;
    const QString target = fileName.isEmpty() ? pdfFileName(folder, copyIndex) : fileName;
    KM::PrintJob job(*format.painter);
    job.painter()->setParameter(getId());
    // Print mode 1: the file shows the document as its first copy.
    if (!job.loadDocument(1) ||
        !job.writePdf(target, KM::PrintJob::defaultPageLayout(), KM::PrintJob::screenResolution(), numberText())) {
        error = job.errorText();
        return false;
    }
    fileName = target;
    return true;
}

bool Document::writeXmlFile(const QSqlDatabase& db, QString& fileName, int copyIndex, QString& error) const
{
    error.clear();
    if (d.serialNumber < 1) {
        error = trOutput(QT_TRANSLATE_NOOP(
            "Document", "The document has no number yet: its files are written once it is saved with a number."));
        return false;
    }
    NAVOnlineInvoice row;
    row.setId(getId());
    if (!NAVOnlineInvoice::table().load(db, row, error) && !error.isEmpty())
        return false;
    QString folder;
    if (fileName.isEmpty()) {
        if (!autoSaveFolder(folder, error))
            return false;
        fileName = xmlFileName(folder, copyIndex);
    }
    if (!row.xmlInvoice().isEmpty())
        return writeText(fileName, row.xmlInvoice(), error);
    // Not reported yet (or never, in test mode): the invoice data is built from the document.
    if (!invoiceDataBuilder()) {
        error = trOutput(QT_TRANSLATE_NOOP(
            "Document", "The invoice data cannot be written: the invoice-data builder is not available in this program."));
        return false;
    }
    if (!invoiceDataBuilder()(*this, fileName, error)) {
        if (error.isEmpty())
            error = trOutput(QT_TRANSLATE_NOOP("Document", "The invoice data of this document cannot be built."));
        return false;
    }
    return true;
}

bool Document::writeHashFile(const QSqlDatabase& db, const QString& fileName, QString& error) const
{
    error.clear();
    if (d.type != Invoice || !d.electronicInvoice) {
        error = trOutput(QT_TRANSLATE_NOOP("Document", "Only an electronic invoice has an electronic-invoice hash."));
        return false;
    }
    NAVOnlineInvoice row;
    row.setId(getId());
    if (!NAVOnlineInvoice::table().load(db, row, error) || row.invoiceHash().isEmpty()) {
        if (error.isEmpty())
            error = trOutput(QT_TRANSLATE_NOOP(
                "Document", "The electronic-invoice hash is not known yet: the tax authority has not accepted the invoice."));
        return false;
    }
    return writeText(fileName, row.invoiceHash(), error);
}

bool Document::withdrawPrinting(const QSqlDatabase& db, int copies, QString& error)
{
    error.clear();
    if (copies <= 0 || d.serialNumber <= 0)
        return true;
    // Only the run's own copies are taken back: copies that another workstation counted
    // meanwhile stay counted.
    Statement update(db, QStringLiteral("UPDATE TBIZONYLATFEJ SET FNYOMTATVA = FNYOMTATVA - :COPIES"
                                        " WHERE FAZONOSITO = :AZONOSITO AND FNYOMTATVA >= :ATLEAST"));
    update.bind(QStringLiteral(":COPIES"), copies);
    update.bind(QStringLiteral(":AZONOSITO"), getId());
    update.bind(QStringLiteral(":ATLEAST"), copies);
    if (!update.execChanging(error)) {
        if (error.isEmpty())
            error = trOutput(QT_TRANSLATE_NOOP(
                "Document", "The printed count of the document could not be taken back: it was changed meanwhile."));
        return false;
    }
    readPrintedCount(db);
    return true;
}

} // namespace TB
