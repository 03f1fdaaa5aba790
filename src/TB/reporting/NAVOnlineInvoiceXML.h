#pragma once

#include <QCoreApplication>
#include <QString>

namespace TB {

class Document;

// Turns one stored invoice into the invoice data the tax authority receives: the XML text that
// is reported, and on request the same bytes as a file. The amounts are those the document model
// computes, so the report, the printout and the totals agree. The same stored invoice always
// gives the same bytes: a retry sends exactly what was reported first.
//
// One object serves one export. It reads only the document and the tables filled at start-up
// (units of measure, VAT exemption texts, the built-in print formats), so the reporting thread
// may use it. What the invoice data take from the company (number, prefix, cash accounting,
// individual exemption, seller) is what the document was issued with: settings changed since
// change nothing of it.
class NAVOnlineInvoiceXML
{
    Q_DECLARE_TR_FUNCTIONS(TB::NAVOnlineInvoiceXML)

public:
    // 0 with the XML appended to xml (and the same bytes written to fileName when one is
    // given). -1 with the reason in error when the document is no invoice, when the invoice
    // cannot be reported as it stands (the reason names the document and the field to correct)
    // or when the file cannot be written; on -1 neither xml nor any file is touched.
    int doExport(const QString& fileName, const Document& document, QString& xml, QString& error);
    // Whether the invoice can be reported as it stands, with the reason of doExport when it
    // cannot; builds the invoice data but writes no XML.
    bool check(const Document& document, QString& error);
};

// The tax authority's payment method of a payment method name: "CARD" for "Bankkártya" (the
// card words are tested before the bank words), "TRANSFER", "CASH", "VOUCHER" or "OTHER".
QString mapPaymentMethod(const QString& paymentMethodName);

} // namespace TB
