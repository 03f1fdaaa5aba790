/*
 * Installs the function that turns an invoice into a PDF file for the notification mail. It finds
 * the document's format, hands the document id to that format's painter and prints through a
 * preview object to the given path.
 */
#include "TB/mailing/gui/MailAttachment.h"

#include "KM/DocumentPainter.h"
#include "KM/PrintPreview.h"
#include "TB/document/Document.h"
#include "TB/mailing/MailTemplate.h"
#include "TB/printing/DocumentFormats.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

namespace TB {

void installMailPdfMaker()
{
    InvoiceMailTemplate::setPdfMaker([](QWidget* parent, const Document& document, const QString& path, QString& error) {
        DocumentFormat format;
        format.setId(document.formatId());
        if (!documentFormats.findById(format) || !format.painter)
            return false;
        // Whatever is at the path is not taken for this document's rendering.
        if (QFileInfo::exists(path) && !QFile::remove(path)) {
            error = QCoreApplication::translate("Basic", "The file %1 cannot be replaced.").arg(path);
            return false;
        }
        // The painter loads the document as stored, by its id.
        format.painter->setParameter(document.getId());
        KM::PrintPreview preview(format.painter, parent);
        if (!preview.printToPdf(path, 3)) {
            error = preview.errorText().isEmpty()
                        ? QCoreApplication::translate("Basic", "The PDF file %1 was not written.").arg(path)
                        : preview.errorText();
            return false;
        }
        // Because an older file was removed before printing, a file found here comes from this
        // run, so its existence confirms the result.
        return QFileInfo::exists(path);
    });
}

} // namespace TB
