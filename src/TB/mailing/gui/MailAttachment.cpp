#include "TB/mailing/gui/MailAttachment.h"

#include "KM/DocumentPainter.h"
#include "KM/PrintPreview.h"
#include "TB/document/Document.h"
#include "TB/mailing/MailTemplate.h"

#include <QFileInfo>

namespace TB {

void installMailPdfMaker()
{
    InvoiceMailTemplate::setPdfMaker([](QWidget* parent, const Document& document, const QString& path) {
        Document::DocumentFormat format;
        format.setId(document.formatId());
        if (!documentFormats.findById(format) || !format.painter)
            return false;
        // The painter loads the document as stored, by its id.
        format.painter->setParameter(document.getId());
        KM::PrintPreview preview(format.painter, parent);
        preview.printToPdf(path, 3);
        return QFileInfo::exists(path);
    });
}

} // namespace TB
