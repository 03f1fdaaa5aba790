#pragma once

#include "KM/TAbstractID.h"
#include "TB/foundation/AbstractList.h"
#include "TB/issuing/Issuer.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QPair>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariant>

class QSqlQuery;

namespace TB {
class Document;
class PartnerList;
class CurrencyList;
class VatList;
class Settings;
}

// The partner system's pre-invoice orders (tables tpreinvhead and tpreinvitem of its own
// database). The program reads them and writes back only the import state, the invoice number
// and who wrote them when; it never changes anything else there.
namespace VX {

// Import states: the code the program uses and the text the partner system stores.
enum OrderState {
    WaitForInvoice = 1001,
    ImportStarted = 1002,
    ImportFinished = 1003,
    ImportFailed = 9999,
};

extern const QString stateWaitForInvoice;
extern const QString stateImportStarted;
extern const QString stateImportFinished;
extern const QString stateImportFailed;
extern const QString flowCreateInvoice;

// The stored text of a state code; empty for a code that is not a state (such a code is
// refused, never written or queried as a placeholder text).
QString stateText(int stateCode);

class OrderStatus : public KM::TAbstractID<int, QString>
{
public:
    OrderStatus(int code = 0, const QString& displayText = QString()) : KM::TAbstractID<int, QString>(code, displayText) {}
};

class OrderStatusList : public TB::AbstractList<OrderStatus>
{
};

// A value of the partner system's row that the program does not take as it stands. It is not
// read as 0, an empty text or other characters, nor cut: the order is refused before anything is
// written, and stays ready to import once the row is mended there.
struct UnreadableValue
{
    enum Reason {
        Missing,          // NULL (or a blank text) where a value is needed
        NotANumber,       // in a number column
        NotAWholeNumber,  // in a column of whole numbers
        NotADate,         // in a date column
        NotText,          // the replacement character: bytes a driver could not read, or a mark of them stored
        EncodingUnknown,  // single-byte text that reads otherwise in Windows-1250 and ISO 8859-2
        PartlyUtf8,       // bytes not UTF-8 as a whole that hold UTF-8 sequences
        ControlCharacter, // a character that is no text (NUL among them)
        TooLong,          // more characters than the invoice's field takes
        TooLarge,         // a number beyond the largest the invoice's line takes
    };
    QString column;
    Reason reason = Missing;
    // The value as the database gave it (the Windows-1250 reading of text of unknown encoding).
    QString stored;
    // EncodingUnknown: the ISO 8859-2 reading; PartlyUtf8: the UTF-8 one.
    QString otherReading;
    // ControlCharacter: where it stands (from 1); TooLong: the characters given.
    qsizetype position = 0;
    // TooLong: the most characters the field takes.
    int limit = 0;
};
using UnreadableValues = QList<UnreadableValue>;

// One order line; its amounts are not read: the invoice computes its own.
class OrderItem : public KM::TAbstractID<int, QString>
{
public:
    OrderItem() : KM::TAbstractID<int, QString>(0) {}
    ~OrderItem() override = default;

    QString itemCode() const { return itemCodeText; }
    void setItemCode(const QString& value) { itemCodeText = value; }
    QString description() const { return descriptionText; }
    void setDescription(const QString& value) { descriptionText = value; }
    QString unit() const { return amountUnit; }
    void setUnit(const QString& value) { amountUnit = value; }
    double quantity() const { return amount; }
    void setQuantity(double value) { amount = value; }
    double unitPrice() const { return price; }
    void setUnitPrice(double value) { price = value; }
    double vatPercent() const { return vat; }
    void setVatPercent(double value) { vat = value; }
    QString notes() const { return remark; }
    void setNotes(const QString& value) { remark = value; }
    int specialValues() const { return flags; }
    void setSpecialValues(int value) { flags = value; }
    // Bit 0 of the special values.
    bool isIntermediatedService() const { return (flags & 1) != 0; }
    // The values of the row that could not be read as they stand.
    const UnreadableValues& unreadableValues() const { return unreadable; }
    void setUnreadableValues(const UnreadableValues& values) { unreadable = values; }

private:
    QString itemCodeText;
    QString descriptionText;
    QString amountUnit;
    double amount = 0;
    double price = 0;
    double vat = 0;
    QString remark;
    int flags = 0;
    UnreadableValues unreadable;
};

class OrderItemList : public TB::AbstractList<OrderItem>
{
public:
    explicit OrderItemList(int headId = -1) : head(headId) {}
    int headId() const { return head; }
    void setHeadId(int value) { head = value; }
    // Replaces the list by the lines of the head id, in the order the database gives them.
    bool load(const QSqlDatabase& db, QString& error);

private:
    int head;
};

// What an import that saved its invoice could not do after it, each kind under its own heading.
struct ImportWarnings
{
    // The invoice number or the finished state not written back to the partner system.
    QStringList notWrittenBack;
    // The invoice's PDF not written into the automatic output folder.
    QStringList filesNotWritten;
    bool isEmpty() const { return notWrittenBack.isEmpty() && filesNotWritten.isEmpty(); }
};

class Order : public KM::TAbstractID<int, QString>
{
public:
    Order() : KM::TAbstractID<int, QString>(0) {}
    // Copies carry the header only: the lines belong to the order they were loaded for.
    Order(const Order& other);
    Order& operator=(const Order& other);
    ~Order() override = default;

    const OrderItemList& items() const { return lines; }
    OrderItemList& items() { return lines; }
    bool isChecked() const { return checked; }
    void setChecked(bool value) { checked = value; }
    int customerId() const { return h.customerId; }
    void setCustomerId(int value) { h.customerId = value; }
    QString paymentCondition() const { return h.paymentCondition; }
    void setPaymentCondition(const QString& value) { h.paymentCondition = value; }
    QString currency() const { return h.currency; }
    void setCurrency(const QString& value) { h.currency = value; }
    double rate() const { return h.rate; }
    void setRate(double value) { h.rate = value; }
    QString invoiceNumber() const { return h.invoiceNumber; }
    void setInvoiceNumberText(const QString& value) { h.invoiceNumber = value; }
    QDate performanceDate() const { return h.performanceDate; }
    void setPerformanceDate(const QDate& value) { h.performanceDate = value; }
    QDate invoiceDate() const { return h.invoiceDate; }
    void setInvoiceDate(const QDate& value) { h.invoiceDate = value; }
    QDate dueDate() const { return h.dueDate; }
    void setDueDate(const QDate& value) { h.dueDate = value; }
    QString orderNumber() const { return h.orderNumber; }
    void setOrderNumber(const QString& value) { h.orderNumber = value; }
    QString flowState() const { return h.flowState; }
    void setFlowState(const QString& value) { h.flowState = value; }
    QString flowStateUser() const { return h.flowStateUser; }
    void setFlowStateUser(const QString& value) { h.flowStateUser = value; }
    QDateTime flowStateTime() const { return h.flowStateTime; }
    void setFlowStateTime(const QDateTime& value) { h.flowStateTime = value; }
    QString invoiceState() const { return h.invoiceState; }
    void setInvoiceStateText(const QString& value) { h.invoiceState = value; }
    QString invoiceStateUser() const { return h.invoiceStateUser; }
    void setInvoiceStateUser(const QString& value) { h.invoiceStateUser = value; }
    QDateTime invoiceStateTime() const { return h.invoiceStateTime; }
    void setInvoiceStateTime(const QDateTime& value) { h.invoiceStateTime = value; }
    QString customerOrganisationalUnit() const { return h.customerOrgUnit; }
    void setCustomerOrganisationalUnit(const QString& value) { h.customerOrgUnit = value; }
    QString supplierBankAccount() const { return h.supplierBankAccount; }
    void setSupplierBankAccount(const QString& value) { h.supplierBankAccount = value; }

    // Fills the header from a row of the header statements (the lines stay as they are).
    void setFromQuery(const QSqlQuery& query);
    // How sentences and summaries name the order: its number, or "#" and its key where the
    // number is empty or cannot be shown as it stands.
    QString reference() const;
    // The header's values that could not be read as they stand.
    const UnreadableValues& unreadableValues() const { return unreadable; }
    // Whether the order and its lines hold every value an invoice needs, each as it stands in
    // the partner system; false with a sentence per refusal, naming the order, the line and the
    // column.
    bool checkValues(QString& error) const;
    // The header of the id and, when asked, its lines; false (id -1) when there is no such row.
    bool loadById(int id, bool withItems, const QSqlDatabase& db, QString& error);
    bool loadItems(const QSqlDatabase& db, QString& error);

    // Writes the state of the code, the current user and the time into the order's row. A
    // code that is no state is refused.
    bool setInvoiceState(const QSqlDatabase& db, int stateCode, QString& error) const;
    bool setInvoiceNumber(const QSqlDatabase& db, const QString& number, QString& error) const;
    // Takes the order for this workstation: the state moves from ready to started only when
    // the row is still ready, so two workstations never both import it. False with "Order %1
    // is no longer ready to import" when another one was first.
    bool claim(const QSqlDatabase& db, QString& error) const;
    // The invoice's number, then the imported state, each written while the order is still
    // marked as being imported; true when the state was written. Each write that failed adds a
    // sentence to notWritten.
    bool writeBack(const QSqlDatabase& partnerDb, const QString& number, QStringList& notWritten) const;
    // Marks an order that is being imported ready to import again; given tells whether it still
    // was marked so. False with a sentence naming the order.
    bool giveBack(const QSqlDatabase& partnerDb, bool& given, QString& error) const;

    // The invoice header and lines of the order (the document must be new), the seller and the
    // defaults from the company's settings given, the bank account the order's. An order whose
    // values cannot be read as they stand is refused with the sentences of checkValues.
    bool toDocument(TB::Document& document, const TB::Settings& company, const TB::PartnerList& partners,
                    const TB::CurrencyList& currencies, QString& error) const;
    bool itemsToDocument(TB::Document& document, const TB::VatList& vats, QString& error) const;

    // Imports the order (read with its lines) as an invoice; needs the logged-in user's right
    // "Documents". The order is converted and checked as the save would check it before it is
    // claimed: whatever refuses it leaves it untouched and ready to import, with a sentence that
    // names the order (and the line and the column where there is one). It then claims it (in
    // the main database, see ImportClaim, then in the partner system), saves the invoice in one
    // transaction of the main database with the claim naming it (numbered and queued for
    // reporting) and writes the number and the finished state back. A save that fails gives the
    // order back as ready to import; one whose commit went unanswered leaves it marked as being
    // imported until ImportClaim::resolveInterrupted can tell whether the invoice exists. True
    // when the invoice was saved; what could not be written back afterwards is listed in
    // warnings (the invoice carries the order number for reconciliation). The save writes the invoice's files into the automatic
    // output folder whether automatic saving is on or not: the PDF, the invoice data and the hash of an electronic invoice; a PDF
    // not written is a warning, the others (they follow the reporting) are logged. The tax numbers are checked through
    // taxpayerCheck (see TB::IssueRequest).
    bool import(const QSqlDatabase& mainDb, const QSqlDatabase& partnerDb, const TB::PartnerList& partners,
                const TB::CurrencyList& currencies, const TB::VatList& vats, QString& error, ImportWarnings& warnings,
                const TB::IssueRequest::TaxpayerCheck& taxpayerCheck = TB::IssueRequest::TaxpayerCheck()) const;

private:
    // changed: whether a row was written (a state expected that the row no longer has writes none).
    bool writeState(const QSqlDatabase& db, const QString& sql, const QString& expected, int stateCode, const QString& number,
                    QString& error, bool* changed = nullptr) const;

    struct Header
    {
        int customerId = 0;
        QString paymentCondition;
        QString currency;
        double rate = 0;
        QString invoiceNumber;
        QDate performanceDate;
        QDate invoiceDate;
        QDate dueDate;
        QString orderNumber;
        QString flowState;
        QString flowStateUser;
        QDateTime flowStateTime;
        QString invoiceState;
        QString invoiceStateUser;
        QDateTime invoiceStateTime;
        QString customerOrgUnit;
        QString supplierBankAccount;
    };
    OrderItemList lines;
    bool checked = false;
    Header h;
    UnreadableValues unreadable;
};

class OrderList : public TB::AbstractList<Order>
{
public:
    void clearFilter() override { filter.clear(); }
    void addFilter(int value) override { filter.append(value); }
    bool acceptsItem(const Order& order) override;

    // Replaces the list by the orders of the partner system's invoice workflow in the state
    // whose invoice date lies from first to last, both days whole; without lines.
    bool load(const QSqlDatabase& db, int stateCode, const QDate& first, const QDate& last, QString& error);
    // Replaces the list by every order in the state, whatever its date and workflow; without lines.
    bool loadInState(const QSqlDatabase& db, int stateCode, QString& error);

private:
    bool loadWhere(const QSqlDatabase& db, int stateCode, const QString& condition, const QList<QPair<QString, QVariant>>& values,
                   QString& error);

    QList<int> filter;
};

} // namespace VX
