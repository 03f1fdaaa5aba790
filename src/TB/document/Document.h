#pragma once

#include "KM/TAbstractID.h"
#include "TB/document/DocumentItemList.h"
#include "TB/document/DocumentParty.h"
#include "TB/document/DocumentTotals.h"
#include "TB/foundation/AbstractList.h"
#include "TB/foundation/SqlTable.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QMap>
#include <QPair>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>

class QWidget;

namespace KM {
class DocumentPainter;
}

namespace TB {

// One business document of any kind: invoice, storno invoice, delivery note, pro forma invoice,
// prepayment request, worksheet, inventory sheet or pattern. The header row of TBIZONYLATFEJ with
// its two party blocks, its lines (TBIZONYLATTETEL) and their remark lines. A value: the editor
// holds one, painters and lists load their own copies.
//
// Numbering: 0 = not numbered, negative = the temporary number of a save to continue, positive =
// the final number, unique per type and booking year. An invoice with a final number is issued
// and never changes again: saves and deletes are refused; only the payment state, the print
// count and the marks of its storno are updated, each by a statement of its own.
class Document : public KM::TAbstractID<int, QString>
{
public:
    enum Type { Invoice = 1, BusinessDocument = 2, Worksheet = 3, InventorySheet = 4, Pattern = 99 };
    enum Subtype {
        Normal = 0,
        Cancelled = 1,
        StornoInvoice = 2,
        DeliveryNote = 21,
        ProformaInvoice = 22,
        PrepaymentRequest = 23
    };
    enum State { NotPayed = 0, Payed = 1, Active = 2, Closed = 3, Invoiced = 4, Deleted = 5, Warranty = 6, Order = 7 };

    Document();
    Document(const Document& other);
    Document(Document&& other) noexcept;
    Document& operator=(const Document& other);
    Document& operator=(Document&& other) noexcept;
    ~Document() override;

    int serialNumber() const { return d.serialNumber; }
    // A number set from outside is not the one issued: its text is made anew when it is issued.
    void setSerialNumber(int value)
    {
        d.serialNumber = value;
        d.issuedNumber.clear();
    }
    int stornoReference() const { return d.stornoReference; }
    void setStornoReference(int value)
    {
        d.stornoReference = value;
        d.stornoReferenceNumber.clear();
    }
    // The number as it was issued, prefix included ("SZ 2024/00015"), written in the transaction
    // that numbered the document; empty before that, or for a row that an older version numbered
    // without it.
    QString issuedNumber() const { return d.issuedNumber; }
    // The issued number of the partner document of a storno (the cancelled invoice's on the
    // storno, the storno's on the cancelled invoice), fixed when the storno was made.
    QString stornoReferenceNumber() const { return d.stornoReferenceNumber; }
    int type() const { return d.type; }
    void setType(int value) { d.type = value; }
    int subtype() const { return d.subtype; }
    void setSubtype(int value) { d.subtype = value; }
    int state() const { return d.state; }
    void setState(int value) { d.state = value; }
    double netTotal() const { return d.netTotal; }
    void setNetTotal(double value) { d.netTotal = value; }
    double vatTotal() const { return d.vatTotal; }
    void setVatTotal(double value) { d.vatTotal = value; }
    double grossTotal() const { return d.grossTotal; }
    void setGrossTotal(double value) { d.grossTotal = value; }
    DocumentParty& seller() { return d.seller; }
    const DocumentParty& seller() const { return d.seller; }
    void setSeller(const DocumentParty& value) { d.seller = value; }
    DocumentParty& customer() { return d.customer; }
    const DocumentParty& customer() const { return d.customer; }
    void setCustomer(const DocumentParty& value) { d.customer = value; }
    int formatId() const { return d.formatId; }
    void setFormatId(int value) { d.formatId = value; }
    // Units of the company's default currency one unit of the document's currency is worth.
    double exchangeRate() const { return d.exchangeRate; }
    void setExchangeRate(double value) { d.exchangeRate = value; }
    QDate issueDate() const { return d.issueDate; }
    void setIssueDate(const QDate& value) { d.issueDate = value; }
    QDate paymentDueDate() const { return d.paymentDueDate; }
    void setPaymentDueDate(const QDate& value) { d.paymentDueDate = value; }
    QDate fulfilmentDate() const { return d.fulfilmentDate; }
    void setFulfilmentDate(const QDate& value) { d.fulfilmentDate = value; }
    QDate stornoDate() const { return d.stornoDate; }
    void setStornoDate(const QDate& value) { d.stornoDate = value; }
    int year() const { return d.year; }
    void setYear(int value) { d.year = value; }
    QString paymentMethod() const { return d.paymentMethod; }
    void setPaymentMethod(const QString& value) { d.paymentMethod = value; }
    QString remark() const { return d.remark; }
    void setRemark(const QString& value) { d.remark = value; }
    QString registrationCode() const { return d.registrationCode; }
    void setRegistrationCode(const QString& value) { d.registrationCode = value; }
    QString referenceNumber() const { return d.referenceNumber; }
    void setReferenceNumber(const QString& value) { d.referenceNumber = value; }
    QString orderNumber() const { return d.orderNumber; }
    void setOrderNumber(const QString& value) { d.orderNumber = value; }
    int printedCount() const { return d.printedCount; }
    void setPrintedCount(int value) { d.printedCount = value; }
    int copies() const { return d.copies; }
    void setCopies(int value) { d.copies = value; }
    QString currency() const { return d.currency; }
    void setCurrency(const QString& value) { d.currency = value; }
    QString currencyCode() const { return d.currencyCode; }
    void setCurrencyCode(const QString& value) { d.currencyCode = value; }
    // FSTR01 to FSTR10, index 0 to 9.
    static constexpr int spareTextCount = 10;
    QStringList spareTexts() const { return d.spareTexts; }
    void setSpareTexts(const QStringList& value);
    QString spareText(int index) const { return d.spareTexts.value(index); }
    void setSpareText(int index, const QString& value);
    QString taxPolicy() const { return d.taxPolicy; }
    void setTaxPolicy(const QString& value) { d.taxPolicy = value; }
    bool cashAccounting() const { return d.cashAccounting; }
    void setCashAccounting(bool value) { d.cashAccounting = value; }
    QString numberPrefix() const { return d.numberPrefix; }
    void setNumberPrefix(const QString& value) { d.numberPrefix = value; }
    // The company's individual VAT exemption as it was when the document was numbered: what its
    // invoice data state, whenever they are built.
    bool individualExemption() const { return d.individualExemption; }
    void setIndividualExemption(bool value) { d.individualExemption = value; }
    // Whether the company was a single entrepreneur when the document was numbered: with the
    // seller's name and registration number, what the audit file states of the issuer.
    bool singleEntrepreneur() const { return d.singleEntrepreneur; }
    void setSingleEntrepreneur(bool value) { d.singleEntrepreneur = value; }
    QDate periodStart() const { return d.periodStart; }
    void setPeriodStart(const QDate& value) { d.periodStart = value; }
    QDate periodEnd() const { return d.periodEnd; }
    void setPeriodEnd(const QDate& value) { d.periodEnd = value; }
    QDate accountingFulfilmentDate() const { return d.accountingFulfilmentDate; }
    void setAccountingFulfilmentDate(const QDate& value) { d.accountingFulfilmentDate = value; }
    bool electronicInvoice() const { return d.electronicInvoice; }
    void setElectronicInvoice(bool value) { d.electronicInvoice = value; }
    QDateTime savedAt() const { return d.savedAt; }
    void setSavedAt(const QDateTime& value) { d.savedAt = value; }
    // The user a save writes into FUSER: the logged-in user when the object was made.
    QString userId() const { return d.userId; }
    void setUserId(const QString& value) { d.userId = value; }
    DocumentItemList& items() { return d.items; }
    const DocumentItemList& items() const { return d.items; }
    void setItems(const DocumentItemList& value) { d.items = value; }

    // The totals by the rounding and the tax treatment of the document's format: the one rule of
    // money that the print, the invoice data and the lists share (see DocumentTotals).
    DocumentTotals totals() const;
    // The net, VAT and gross of totals(), kept in the document.
    void calculateTotals();
    // The amounts are forints: the currency code is HUF.
    bool isInForints() const;
    // The totals as the document's format prints them and the invoice data reports them (see
    // totals()); without loaded lines, the stored totals. Every window that shows a document's
    // totals shows these. Cash rounding is the printed payable amount only, not the gross.
    struct PrintedTotals
    {
        double net = 0;
        double vat = 0;
        double gross = 0;
    };
    PrintedTotals printedTotals() const;
    // The display number: the number as issued, or for a document not finally numbered the
    // prefix, the year, the customer and the issue date. Whatever the settings say later, a
    // document keeps the number it was issued with (see issuedNumber).
    QString numberText() const;
    // The number of the partner document of a storno as it was issued; empty without one.
    QString stornoReferenceText() const;
    // The serial part of the number as issued ("00015" of "SZ 2024/00015"), as file names carry it.
    QString issuedSerialText() const;
    // "SZ 2024/00015": the year in 4 digits and the serial filled with '0' to the width given, or
    // without one to the width the settings give now; "????" for a serial below 1 or a year up to
    // 2000. Only the numbering formats a number with the width of its moment: every other place
    // shows the number as issued.
    static QString formatSerialNumber(const QString& prefix, const QVariant& year, const QVariant& serial);
    static QString formatSerialNumber(const QString& prefix, const QVariant& year, const QVariant& serial, int width);
    // The number of a stored header as issued: its stored text, or for a row numbered without
    // one (an older version) the number formatted from its prefix, year and serial.
    static QString issuedNumberText(const QVariant& issued, const QString& prefix, const QVariant& year, const QVariant& serial);
    // The number of the invoice a stored header is linked to (its storno, or the invoice a storno
    // cancels) as issued, from the header's type, subtype, link and the linked number's stored
    // text (without one: formatted from the header's prefix and year); "-" for none.
    static QString linkedNumberText(int type, int subtype, const QString& prefix, const QVariant& year, const QVariant& linked,
                                    const QVariant& linkedIssued);
    // The number prefix setting of a kind of document, in the settings given or the program's.
    static QString numberPrefixFor(int type, int subtype);
    static QString numberPrefixFor(const Settings& company, int type, int subtype);
    // An invoice that carries its final number.
    bool isIssued() const { return d.type == Invoice && d.serialNumber > 0; }

    // Saving, numbering and cancelling are the issuer's, the state and print-count writes and
    // the deletion DocumentState's (TB/issuing): the one road to a numbered document.

    // Loads the header of id, with its lines when asked, and the totals when asked (otherwise
    // they are 0). asNew gives the document and its lines id 0, so that a save inserts a copy.
    // A failed load leaves an empty document with id -1.
    bool loadFromDB(int id, bool withItems, bool withTotals, const QSqlDatabase& db, QString& error, bool asNew = false);
    bool loadFromDB(int id, bool withItems, bool withTotals, QSqlDatabase* db, QString* error, bool asNew = false);
    static const SqlTable<Document>& table();
    // False with a sentence when a text of the header or of a line is wider than its column or
    // holds a NUL character (the header's fields are named); a save asks before it writes.
    bool textsFit(QString& error) const;

    // Output files: the folder, "/", the number prefix (characters that would leave the folder
    // or are not allowed in a file name made "_"; defaultPrefix translated when empty), "_",
    // the year, "_", the serial as issued (issuedSerialText), "_", the copy index in 2 digits, "." and the
    // extension. Empty for a document without a final number: only numbered documents have
    // output files.
    QString outputFileName(const QString& folder, const QString& defaultPrefix, const QString& extension, int copyIndex) const;
    QString pdfFileName(const QString& folder, int copyIndex) const;
    QString xmlFileName(const QString& folder, int copyIndex) const;
    QString hashFileName(const QString& folder) const;
    // The name of a print job of the copy, and of the PDF file a print dialog proposes for it:
    // the PDF output's file name without folder and extension, so that no '/' of the number is
    // taken for a folder; for a document without a final number, its number text so made safe.
    QString printJobName(int copyIndex) const;
    // The names of the document types, states and periods (and the VAT rates they show with).
    static void initTypeNames();

private:
    friend class DocumentList;
    // The save, the numbering and the storno write the header; the state writes and the
    // deletion guard it by the stored number and state.
    friend class Issuer;
    friend class DocumentState;
    void rememberStored();
    void readHeader(const QSqlQuery& query);
    // The header columns a bulk load of the given extent reads (table() for All).
    static const SqlTable<Document>& tableOf(DocumentFields fields);
    static SqlTable<Document> describeTable(DocumentFields fields);

    struct Data
    {
        int serialNumber = 0;
        int stornoReference = 0;
        int type = Invoice;
        int subtype = Normal;
        int state = NotPayed;
        double netTotal = 0;
        double vatTotal = 0;
        double grossTotal = 0;
        DocumentParty seller;
        DocumentParty customer;
        int formatId = -1;
        double exchangeRate = 1.0;
        QDate issueDate;
        QDate paymentDueDate;
        QDate fulfilmentDate;
        QDate stornoDate;
        int year = 0;
        QString paymentMethod;
        QString remark;
        QString registrationCode;
        QString referenceNumber;
        QString orderNumber;
        int printedCount = 0;
        int copies = 0;
        QString currency;
        QString currencyCode;
        QStringList spareTexts;
        QString taxPolicy;
        bool cashAccounting = false;
        QString numberPrefix;
        bool individualExemption = false;
        bool singleEntrepreneur = false;
        QString issuedNumber;
        QString stornoReferenceNumber;
        QDate periodStart;
        QDate periodEnd;
        QDate accountingFulfilmentDate;
        bool electronicInvoice = false;
        QDateTime savedAt;
        QString userId;
        DocumentItemList items;
        // The number and state the stored row had when this object last read or wrote it:
        // the guards of the writes compare the row with them.
        int storedSerialNumber = 0;
        int storedState = NotPayed;
    };
    Data d;
};

// Whole documents, such as those of one type.
class DocumentList : public AbstractList<Document>
{
public:
    DocumentList() = default;
    ~DocumentList() override = default;

    // Every header of the type, without lines and with zero totals, in one statement.
    bool loadByType(const QSqlDatabase& db, int type, QString& error);
    // The documents of the ids in the order given (ids without a row are left out), read in
    // chunks of at most DocumentItemList::maxIdsPerStatement ids: two statements per chunk,
    // with the same lines, order and totals as loading each one by itself.
    // Less than Fields::All reads only what lists and their exports show, or what the shown
    // amounts need (see DocumentFields); the totals are the same.
    using Fields = DocumentFields;
    bool loadByIds(const QSqlDatabase& db, const QList<int>& ids, bool withItems, bool withTotals, QString& error,
                   Fields fields = Fields::All);

    void addFilter(int subtype) override { filter.append(subtype); }
    void clearFilter() override { filter.clear(); }
    bool acceptsItem(const Document& document) override { return filter.isEmpty() || filter.contains(document.subtype()); }

private:
    QList<int> filter;
};

extern QMap<int, QString> documentTypeNames;
extern QMap<int, QString> documentStateNames;
extern QMap<int, QString> periodNames;

} // namespace TB
