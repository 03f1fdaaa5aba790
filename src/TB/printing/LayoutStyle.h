#pragma once

#include <QString>
#include <QVector>
#include <Qt>

namespace TB {

// Every text a layout prints besides the document's own data: Hungarian, or Hungarian and
// English. The texts are the printed form's and are not translated with the program.
struct LayoutTexts
{
    // Title block. A title depends on the kind of document; the copy line on the print count.
    QString invoice, cancelledInvoice, cancelledSubtitle, stornoInvoice, stornoSubtitle;
    QString proformaInvoice, deletedProformaInvoice, prepaymentRequest, deletedPrepaymentRequest;
    QString deliveryNote, deletedDeliveryNote, pattern, generic, invalidSuffix, numberLabel;
    QString copyLine, copyLineBeyondCopies;
    // Parties block and remarks.
    QString seller, customer, phone, fax, email, bankAccount, taxNumber, euTaxNumber, registrationNumber;
    QString orderNumber, referenceNumber, registrationCode, smallTaxpayerNote, cashAccountingNote;
    // Document data row and the first caption line.
    QString paymentMethod, issued, fulfilled, dueDate, ordered, deliveryDue, invoiceNumber, identifier;
    QString numberAndName;
    // VAT subtotal and grand total rows.
    QString subtotalEnding, subtotalNet, subtotalVat, subtotalGross;
    QString invoiceSummary, summary, totalNet, totalVat, totalGross, roundedGrossEnding;
    QString intermediatedNote, exchangeRate;
    // Footer.
    QString issuer, receiver, page, legalText;

    static LayoutTexts hungarian();
    // The bilingual 2019 layout; the 01 one differs in two captions of the data row.
    static LayoutTexts bilingual();
};

// One column of the item rows and of the caption block above them.
struct ItemColumn
{
    enum Value { StatisticalCode, ItemCode, Quantity, Unit, Price, Discount, NetAmount, VatPercent, VatAmount, GrossAmount };
    Value value;
    double units; // width in column units
    Qt::Alignment alignment;
    QString upperCaption; // on the line of "Sorsz. Név"
    QString lowerCaption; // on the line below it
    bool withCurrency = false;

    // A code or a unit, which wraps within the column; the other columns hold numbers.
    bool isText() const { return value == StatisticalCode || value == ItemCode || value == Unit; }
};

// What sets the built-in layouts apart: texts, item columns, font sizes and the few rules in
// which the families and their variants differ. The drawing itself is one (DocumentLayout).
struct LayoutStyle
{
    enum class Kinds { ByPainterDocumentType, ByDocumentSubtype };
    enum class Total { Hungarian, Bilingual, ReverseCharge };

    const char* family = "BaseDocumentPainter2019"; // names the layout in the log
    LayoutTexts texts;
    QVector<ItemColumn> columns;
    // The column unit is (width - columnPaddings x padding) / 100.
    int columnPaddings = 10;
    // The caption block's line that "Sorsz. Név" stands on; the column captions follow it.
    int captionLine = 1;
    int boldPoints = 8;
    int bodyPoints = 8;
    // Where a business document's kind (delivery note, pro forma, prepayment request) is read
    // for its title and data-row captions.
    Kinds kinds = Kinds::ByPainterDocumentType;
    bool deliveryCaptions = true;
    bool copyLine = false;
    bool electronicInvoiceNote = true;
    // The rules of the data row across the whole width (else from 1 to width - 1).
    bool fullWidthDataRowRules = false;
    // The rules above the summary rows from 1 to width - 1 (else across the whole width).
    bool insetSummaryRules = false;
    bool vatSubtotals = true;
    double subtotalLabelUnits = 60;
    double subtotalLabelWidth = 30;
    Total total = Total::Hungarian;
    // Bilingual grand total: where its boxes start (units) and how the rounding note writes
    // the gross before rounding.
    double exchangeRateUnits = 25;
    double totalLabelUnits = 45;
    double homeAmountUnits = 65;
    double homeAmountWidth = 18;
    bool roundingNoteTwoDecimals = true;
    // Reverse-charge grand total: whether it names the exchange rate.
    bool reverseChargeExchangeRate = true;

    static LayoutStyle hungarian2019();
    static LayoutStyle bilingual2019();
    static LayoutStyle reverseCharge2019();
    static LayoutStyle hungarian01();
    static LayoutStyle bilingual01();
    static LayoutStyle reverseCharge01();
};

} // namespace TB
