#pragma once

#include <QString>

namespace TB {

class Document;

// Turns one stored invoice into the invoice data the tax authority receives: the XML text that
// is reported, and on request the same bytes as a file. One object serves one export; it reads
// only the document and the process-wide tables filled at start-up, so the reporting thread
// may use it.
class NAVOnlineInvoiceXML
{
public:
    // 0 with the XML appended to xml (and written to fileName when one is given); -1 with the
    // reason in error, naming the document and the field, when the invoice cannot be reported as
    // it stands. On -1 neither xml nor any file is touched.
    int doExport(const QString& fileName, const Document& document, QString& xml, QString& error);
};

} // namespace TB
