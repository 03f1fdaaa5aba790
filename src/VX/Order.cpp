#include "VX/Order.h"

#include "TB/document/Document.h"
#include "TB/document/DocumentItem.h"
#include "TB/foundation/Currency.h"
#include "TB/foundation/MessageService.h"
#include "TB/foundation/Settings.h"
#include "TB/foundation/Statement.h"
#include "TB/issuing/Issuer.h"
#include "TB/issuing/OutputFiles.h"
#include "TB/mailing/InvoiceParties.h"
#include "TB/masterdata/Vat.h"
#include "TB/partners/PartnerList.h"
#include "TB/shell/User.h"

#include <QCoreApplication>
#include <QDebug>
#include <QHash>
#include <QSqlQuery>
#include <QStringDecoder>
#include <QVariant>
#include <cmath>
#include <limits>

namespace VX {

const QString stateWaitForInvoice = QStringLiteral("WAIT_FOR_INVOICE");
const QString stateImportStarted = QStringLiteral("IMPORT_STARTED");
const QString stateImportFinished = QStringLiteral("IMPORT_FINISHED");
const QString stateImportFailed = QStringLiteral("IMPORT_FAILED");
const QString flowCreateInvoice = QStringLiteral("CREATE_INVOICE");

namespace {

const QString headerColumns =
    QStringLiteral("SELECT fid, fcustomer_QTfaz, fcustorgname, fsuppbankaccnum, fpaymentcond, fcurrency, frate, finvoicenum, "
                   "fperformancedate, finvoicedate, fduedate, fordernum, fiflowstate, fiflowstate_user, fiflowstate_time, "
                   "finvoicestate, finvoicestate_user, finvoicestate_time FROM tpreinvhead ");

QString trOrder(const char* text) { return QCoreApplication::translate("Order", text); }

QString unknownState(int stateCode) { return trOrder(QT_TRANSLATE_NOOP("Order", "Unknown import state: %1")).arg(stateCode); }

// The partner's columns may be DATE or TIMESTAMP, and SQLite gives text: the day either way.
QDate dayOf(const QVariant& value)
{
    if (value.isNull())
        return QDate();
    if (value.typeId() == QMetaType::QDateTime)
        return value.toDateTime().date();
    if (value.typeId() == QMetaType::QString)
        return QDate::fromString(value.toString().left(10), Qt::ISODate);
    return value.toDate();
}

QDateTime timeOf(const QVariant& value)
{
    if (value.isNull())
        return QDateTime();
    if (value.typeId() == QMetaType::QString)
        return QDateTime::fromString(value.toString().replace(QLatin1Char(' '), QLatin1Char('T')), Qt::ISODate);
    return value.toDateTime();
}

// The columns of one row as they stand; each value that cannot be taken so is noted rather than
// read as 0, an empty text or no date.
class RowReader
{
public:
    RowReader(const QSqlQuery& query, UnreadableValues& problems) : query(query), problems(problems) {}

    // Text the driver decoded, or bytes that are UTF-8. A driver that met bytes of another
    // encoding than the database declares gives replacement characters in their place.
    QString text(int index, const char* column)
    {
        const QVariant value = query.value(index);
        QString text;
        bool valid = true;
        if (value.typeId() == QMetaType::QByteArray) {
            QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
            text = utf8(value.toByteArray());
            valid = !utf8.hasError();
        } else {
            text = value.toString();
            valid = !text.contains(QChar::ReplacementCharacter);
        }
        if (!valid)
            note(column, UnreadableValue::NotText, text);
        return text;
    }

    // A number of the database, or a text that is one in the database's notation (a decimal
    // point). NULL is 0, and a value missing where required.
    double number(int index, const char* column, bool required = false, bool whole = false)
    {
        const QVariant value = query.value(index);
        if (value.isNull()) {
            if (required)
                note(column, UnreadableValue::Missing, QString());
            return 0;
        }
        const QString given = value.typeId() == QMetaType::QByteArray ? text(index, column) : value.toString();
        bool ok = false;
        const double number = value.typeId() == QMetaType::QString || value.typeId() == QMetaType::QByteArray
                                  ? given.toDouble(&ok)
                                  : value.toDouble(&ok);
        if (!ok || !qIsFinite(number)) {
            note(column, UnreadableValue::NotANumber, given);
            return 0;
        }
        if (whole && (number != std::trunc(number) || qAbs(number) > std::numeric_limits<int>::max())) {
            note(column, UnreadableValue::NotAWholeNumber, given);
            return 0;
        }
        return number;
    }

    int wholeNumber(int index, const char* column) { return int(number(index, column, false, true)); }

    // The day of a date or a time stamp; NULL is no date, and a value missing where required.
    QDate day(int index, const char* column, bool required = false)
    {
        const QVariant value = query.value(index);
        const QDate day = dayOf(value);
        if (value.isNull()) {
            if (required)
                note(column, UnreadableValue::Missing, QString());
        } else if (!day.isValid()) {
            note(column, UnreadableValue::NotADate, value.toString());
        }
        return day;
    }

private:
    void note(const char* column, UnreadableValue::Reason reason, const QString& stored)
    {
        problems.append({QLatin1String(column), reason, stored});
    }

    const QSqlQuery& query;
    UnreadableValues& problems;
};

// What a column of the partner system holds, in words: the sentences name both.
QString columnMeaning(const QString& column)
{
    static const QHash<QString, const char*> meanings{
        {QStringLiteral("fcustomer_QTfaz"), QT_TRANSLATE_NOOP("Order", "customer")},
        {QStringLiteral("fcustorgname"), QT_TRANSLATE_NOOP("Order", "department")},
        {QStringLiteral("fsuppbankaccnum"), QT_TRANSLATE_NOOP("Order", "supplier bank account")},
        {QStringLiteral("fpaymentcond"), QT_TRANSLATE_NOOP("Order", "payment method")},
        {QStringLiteral("fcurrency"), QT_TRANSLATE_NOOP("Order", "currency")},
        {QStringLiteral("frate"), QT_TRANSLATE_NOOP("Order", "exchange rate")},
        {QStringLiteral("fperformancedate"), QT_TRANSLATE_NOOP("Order", "performance date")},
        {QStringLiteral("finvoicedate"), QT_TRANSLATE_NOOP("Order", "invoice date")},
        {QStringLiteral("fduedate"), QT_TRANSLATE_NOOP("Order", "due date")},
        {QStringLiteral("fordernum"), QT_TRANSLATE_NOOP("Order", "order number")},
        {QStringLiteral("fitem"), QT_TRANSLATE_NOOP("Order", "item code")},
        {QStringLiteral("fdescription"), QT_TRANSLATE_NOOP("Order", "description")},
        {QStringLiteral("famountunit"), QT_TRANSLATE_NOOP("Order", "unit")},
        {QStringLiteral("fquantity"), QT_TRANSLATE_NOOP("Order", "quantity")},
        {QStringLiteral("funitprice"), QT_TRANSLATE_NOOP("Order", "unit price")},
        {QStringLiteral("fvatpercent"), QT_TRANSLATE_NOOP("Order", "VAT rate")},
        {QStringLiteral("fnotes"), QT_TRANSLATE_NOOP("Order", "remark")},
        {QStringLiteral("fspecialvalues"), QT_TRANSLATE_NOOP("Order", "special values")},
    };
    const char* meaning = meanings.value(column);
    return meaning ? trOrder(meaning) : column;
}

// One sentence per value that is there but cannot be read; line names the order's line (empty
// for the header).
QStringList unreadableSentences(const UnreadableValues& values, const QString& order, const QString& line)
{
    QStringList sentences;
    for (const UnreadableValue& value : values) {
        const char* header = nullptr;
        const char* ofLine = nullptr;
        switch (value.reason) {
        case UnreadableValue::Missing:
            continue;
        case UnreadableValue::NotANumber:
            header = QT_TRANSLATE_NOOP("Order", "Order %1: column %2 (%3) holds \"%4\", which is not a number.");
            ofLine = QT_TRANSLATE_NOOP("Order", "Order %1, %2: column %3 (%4) holds \"%5\", which is not a number.");
            break;
        case UnreadableValue::NotAWholeNumber:
            header = QT_TRANSLATE_NOOP("Order", "Order %1: column %2 (%3) holds \"%4\", which is not a whole number.");
            ofLine = QT_TRANSLATE_NOOP("Order", "Order %1, %2: column %3 (%4) holds \"%5\", which is not a whole number.");
            break;
        case UnreadableValue::NotADate:
            header = QT_TRANSLATE_NOOP("Order", "Order %1: column %2 (%3) holds \"%4\", which is not a date.");
            ofLine = QT_TRANSLATE_NOOP("Order", "Order %1, %2: column %3 (%4) holds \"%5\", which is not a date.");
            break;
        case UnreadableValue::NotText:
            header = QT_TRANSLATE_NOOP("Order", "Order %1: the text in column %2 (%3) is not valid in the character encoding "
                                                "of the partner system's database: \"%4\".");
            ofLine = QT_TRANSLATE_NOOP("Order", "Order %1, %2: the text in column %3 (%4) is not valid in the character "
                                                "encoding of the partner system's database: \"%5\".");
            break;
        }
        const QString meaning = columnMeaning(value.column);
        sentences << (line.isEmpty() ? trOrder(header).arg(order, value.column, meaning, value.stored)
                                     : trOrder(ofLine).arg(order, line, value.column, meaning, value.stored));
    }
    return sentences;
}

// The names of the values missing among them, in the order given.
QStringList missingNames(const UnreadableValues& values, const QStringList& columns)
{
    QStringList names;
    for (const QString& column : columns)
        for (const UnreadableValue& value : values)
            if (value.reason == UnreadableValue::Missing && value.column == column)
                names << columnMeaning(column);
    return names;
}

} // namespace

QString stateText(int stateCode)
{
    switch (stateCode) {
    case WaitForInvoice:
        return stateWaitForInvoice;
    case ImportStarted:
        return stateImportStarted;
    case ImportFinished:
        return stateImportFinished;
    case ImportFailed:
        return stateImportFailed;
    default:
        return QString();
    }
}

bool OrderItemList::load(const QSqlDatabase& db, QString& error)
{
    clear();
    // Without an order the server may hand the lines back in any order (Firebird does), and the
    // invoice would list them so.
    TB::Statement select(db, QStringLiteral("SELECT fid, fitem, fdescription, famountunit, fquantity, funitprice, "
                                            "fvatpercent, fnotes, fspecialvalues FROM tpreinvitem "
                                            "WHERE fid_tpreinvhead = :HEAD ORDER BY fid"));
    select.sqlQuery().setNumericalPrecisionPolicy(QSql::LowPrecisionDouble);
    select.bind(QStringLiteral(":HEAD"), head);
    if (!select.exec(error))
        return false;
    while (select.next()) {
        OrderItem item;
        UnreadableValues problems;
        RowReader row(select.sqlQuery(), problems);
        item.setId(select.value(0).toInt());
        item.setItemCode(row.text(1, "fitem"));
        item.setDescription(row.text(2, "fdescription"));
        item.setUnit(row.text(3, "famountunit"));
        item.setQuantity(row.number(4, "fquantity", true));
        item.setUnitPrice(row.number(5, "funitprice", true));
        item.setVatPercent(row.number(6, "fvatpercent", true));
        item.setNotes(row.text(7, "fnotes"));
        item.setSpecialValues(row.wholeNumber(8, "fspecialvalues"));
        item.setUnreadableValues(problems);
        append(item);
    }
    return true;
}

Order::Order(const Order& other)
    : KM::TAbstractID<int, QString>(other), checked(other.checked), h(other.h), unreadable(other.unreadable)
{
}

Order& Order::operator=(const Order& other)
{
    KM::TAbstractID<int, QString>::operator=(other);
    checked = other.checked;
    h = other.h;
    unreadable = other.unreadable;
    return *this;
}

void Order::setFromQuery(const QSqlQuery& query)
{
    unreadable.clear();
    RowReader row(query, unreadable);
    setId(query.value(0).toInt());
    setName(QString());
    h.customerId = row.wholeNumber(1, "fcustomer_QTfaz");
    h.customerOrgUnit = row.text(2, "fcustorgname");
    h.supplierBankAccount = row.text(3, "fsuppbankaccnum");
    h.paymentCondition = row.text(4, "fpaymentcond");
    h.currency = row.text(5, "fcurrency");
    h.rate = row.number(6, "frate");
    h.invoiceNumber = query.value(7).toString();
    // Without them the invoice would have no booking year and no date to be reported with.
    h.performanceDate = row.day(8, "fperformancedate", true);
    h.invoiceDate = row.day(9, "finvoicedate", true);
    h.dueDate = row.day(10, "fduedate");
    h.orderNumber = row.text(11, "fordernum");
    h.flowState = query.value(12).toString();
    h.flowStateUser = query.value(13).toString();
    h.flowStateTime = timeOf(query.value(14));
    h.invoiceState = query.value(15).toString();
    h.invoiceStateUser = query.value(16).toString();
    h.invoiceStateTime = timeOf(query.value(17));
}

bool Order::checkValues(QString& error) const
{
    // An order number that is no text is named by the order's key.
    bool numberReadable = true;
    for (const UnreadableValue& value : unreadable)
        numberReadable = numberReadable && value.column != QLatin1String("fordernum");
    const QString order = numberReadable ? h.orderNumber : QStringLiteral("#%1").arg(getId());

    QStringList sentences;
    const QStringList missingDates =
        missingNames(unreadable, {QStringLiteral("finvoicedate"), QStringLiteral("fperformancedate")});
    if (!missingDates.isEmpty())
        sentences
            << trOrder(QT_TRANSLATE_NOOP("Order", "Order %1: missing %2.")).arg(order, missingDates.join(QStringLiteral(", ")));
    sentences << unreadableSentences(unreadable, order, QString());
    for (int i = 0; i < lines.size(); ++i) {
        const OrderItem& line = lines.at(i);
        if (line.unreadableValues().isEmpty())
            continue;
        bool described = !line.description().trimmed().isEmpty();
        for (const UnreadableValue& value : line.unreadableValues())
            described = described && value.column != QLatin1String("fdescription");
        const QString number = QString::number(i + 1);
        const QString description = line.description().trimmed();
        const QStringList missing = missingNames(
            line.unreadableValues(), {QStringLiteral("funitprice"), QStringLiteral("fquantity"), QStringLiteral("fvatpercent")});
        if (!missing.isEmpty())
            sentences << (described ? trOrder(QT_TRANSLATE_NOOP("Order", "Order %1, line %2 (%3): missing %4."))
                                          .arg(order, number, description, missing.join(QStringLiteral(", ")))
                                    : trOrder(QT_TRANSLATE_NOOP("Order", "Order %1, line %2: missing %3."))
                                          .arg(order, number, missing.join(QStringLiteral(", "))));
        const QString where = described ? trOrder(QT_TRANSLATE_NOOP("Order", "line %1 (%2)")).arg(number, description)
                                        : trOrder(QT_TRANSLATE_NOOP("Order", "line %1")).arg(number);
        sentences << unreadableSentences(line.unreadableValues(), order, where);
    }
    if (sentences.isEmpty())
        return true;
    error = sentences.join(QLatin1Char('\n'));
    return false;
}

bool Order::loadById(int orderId, bool withItems, const QSqlDatabase& db, QString& error)
{
    lines.clear();
    setId(-1);
    TB::Statement select(db, headerColumns + QStringLiteral("WHERE fid = :AZONOSITO"));
    select.sqlQuery().setNumericalPrecisionPolicy(QSql::LowPrecisionDouble);
    select.bind(QStringLiteral(":AZONOSITO"), orderId);
    if (!select.exec(error))
        return false;
    if (!select.next()) {
        error = QCoreApplication::translate("Document", "There are no document with the specified id");
        return false;
    }
    setFromQuery(select.sqlQuery());
    return withItems ? loadItems(db, error) : true;
}

bool Order::loadItems(const QSqlDatabase& db, QString& error)
{
    lines.clear();
    lines.setHeadId(getId());
    return lines.load(db, error);
}

bool Order::writeState(const QSqlDatabase& db, const QString& sql, const QString& expected, int stateCode, const QString& number,
                       QString& error) const
{
    error.clear();
    TB::Statement update(db, sql);
    if (stateCode != 0) {
        const QString text = stateText(stateCode);
        if (text.isEmpty()) {
            error = unknownState(stateCode);
            return false;
        }
        update.bind(QStringLiteral(":state"), text);
    } else {
        update.bind(QStringLiteral(":invoicenum"), number);
    }
    update.bind(QStringLiteral(":userid"), TB::currentUserId.value())
        .bind(QStringLiteral(":state_timestamp"), TB::currentDateTime())
        .bind(QStringLiteral(":id"), getId());
    if (!expected.isEmpty())
        update.bind(QStringLiteral(":expected"), expected);
    return update.exec(error);
}

bool Order::setInvoiceState(const QSqlDatabase& db, int stateCode, QString& error) const
{
    if (stateText(stateCode).isEmpty()) {
        error = unknownState(stateCode);
        return false;
    }
    return writeState(db,
                      QStringLiteral("UPDATE tpreinvhead SET finvoicestate = :state, finvoicestate_user = :userid, "
                                     "finvoicestate_time = :state_timestamp WHERE fid = :id"),
                      QString(), stateCode, QString(), error);
}

bool Order::setInvoiceNumber(const QSqlDatabase& db, const QString& number, QString& error) const
{
    return writeState(db,
                      QStringLiteral("UPDATE tpreinvhead SET finvoicenum = :invoicenum, finvoicestate_user = :userid, "
                                     "finvoicestate_time = :state_timestamp WHERE fid = :id"),
                      QString(), 0, number, error);
}

bool Order::claim(const QSqlDatabase& db, QString& error) const
{
    error.clear();
    TB::Statement update(db, QStringLiteral("UPDATE tpreinvhead SET finvoicestate = :state, finvoicestate_user = :userid, "
                                            "finvoicestate_time = :state_timestamp WHERE fid = :id "
                                            "AND fiflowstate = :flow AND finvoicestate = :ready"));
    update.bind(QStringLiteral(":state"), stateImportStarted)
        .bind(QStringLiteral(":userid"), TB::currentUserId.value())
        .bind(QStringLiteral(":state_timestamp"), TB::currentDateTime())
        .bind(QStringLiteral(":id"), getId())
        .bind(QStringLiteral(":flow"), flowCreateInvoice)
        .bind(QStringLiteral(":ready"), stateWaitForInvoice);
    if (!update.exec(error))
        return false;
    if (update.rowsAffected() != 1) {
        error = trOrder(QT_TRANSLATE_NOOP("Order", "Order %1 is no longer ready to import")).arg(h.orderNumber);
        return false;
    }
    return true;
}

bool Order::toDocument(TB::Document& document, const TB::Settings& company, const TB::PartnerList& partners,
                       const TB::CurrencyList& currencies, QString& error) const
{
    document.setType(TB::Document::Invoice);
    document.setSubtype(TB::Document::Normal);

    TB::DocumentParty& seller = document.seller();
    seller = TB::sellerFromSettings(company);
    seller.bankAccount = h.supplierBankAccount;

    const TB::Partner* partner = nullptr;
    for (const TB::Partner& candidate : partners)
        if (candidate.getId() == h.customerId) {
            partner = &candidate;
            break;
        }
    if (!partner) {
        error = trOrder(QT_TRANSLATE_NOOP("Order", "Invalid customer id: %1")).arg(h.customerId);
        return false;
    }
    TB::DocumentParty& customer = document.customer();
    customer = TB::customerFromPartner(*partner);
    customer.organisationalUnit = h.customerOrgUnit;
    document.setElectronicInvoice(partner->isElectronicDataService());

    if (!checkValues(error))
        return false;

    document.setExchangeRate(h.rate);
    document.setPaymentMethod(h.paymentCondition);
    document.setRegistrationCode(QString());
    document.setOrderNumber(h.orderNumber);
    document.setReferenceNumber(QString());
    document.setFulfilmentDate(h.performanceDate);
    document.setIssueDate(h.invoiceDate);
    document.setPaymentDueDate(h.dueDate);
    document.setPrintedCount(0);
    document.setSerialNumber(-1);
    document.setCopies(company.copies);
    document.setYear(h.performanceDate.year());

    const TB::Currency* currency = nullptr;
    for (const TB::Currency& candidate : currencies)
        if (candidate.code() == h.currency) {
            currency = &candidate;
            break;
        }
    if (!currency) {
        error = trOrder(QT_TRANSLATE_NOOP("Order", "Invalid currency code: %1")).arg(h.currency);
        return false;
    }
    document.setCurrency(currency->getName());
    document.setCurrencyCode(currency->code());
    document.setRemark(company.defaultInvoiceComment);
    document.setPeriodStart(QDate());
    document.setPeriodEnd(QDate());
    document.setAccountingFulfilmentDate(QDate());
    document.setFormatId(currency->code() == QLatin1String("HUF") ? 10002 : 10101);
    return true;
}

bool Order::itemsToDocument(TB::Document& document, const TB::VatList& vats, QString& error) const
{
    if (!checkValues(error))
        return false;
    for (int i = 0; i < lines.size(); ++i) {
        const OrderItem& line = lines.at(i);
        TB::DocumentItem item;
        item.setName(line.description());
        const int index = vats.indexOfPercentage(line.vatPercent());
        if (index < 0) {
            const QString rate = QString::number(line.vatPercent(), 'g', 15);
            const QString description = line.description().trimmed();
            error =
                description.isEmpty()
                    ? trOrder(QT_TRANSLATE_NOOP("Order", "Order %1, line %2: there is no VAT rate of %3 % in the program."))
                          .arg(h.orderNumber, QString::number(i + 1), rate)
                    : trOrder(QT_TRANSLATE_NOOP("Order", "Order %1, line %2 (%3): there is no VAT rate of %4 % in the program."))
                          .arg(h.orderNumber, QString::number(i + 1), description, rate);
            return false;
        }
        item.setVat(vats.at(index));
        item.setUnit(line.unit());
        item.setPrice(line.unitPrice());
        item.setQuantity(line.quantity());
        item.setItemCode(line.itemCode());
        item.setDiscountPercent(0);
        item.setIntermediatedService(line.isIntermediatedService());
        item.setRemarkLines({line.notes()});
        document.items().append(item);
    }
    return true;
}

bool Order::import(const QSqlDatabase& mainDb, const QSqlDatabase& partnerDb, const TB::PartnerList& partners,
                   const TB::CurrencyList& currencies, const TB::VatList& vats, QString& error, ImportWarnings& warnings,
                   const TB::IssueRequest::TaxpayerCheck& taxpayerCheck) const
{
    // Before the claim: a user who may not issue invoices leaves the order ready to import.
    if (!TB::currentUserHas(TB::User::RIGHT_DOCUMENTS, error))
        return false;
    // Values that are not there as they should be are mended in the partner system: the order
    // is not claimed, so it stays ready to import.
    if (!checkValues(error))
        return false;
    if (!claim(partnerDb, error))
        return false;

    TB::Document document;
    const QString folder = TB::settings.getDocumentAutoSaveDir();
    QList<TB::OutputFile> files;
    // The company as stored, not as this workstation read it at its start.
    TB::Settings company;
    bool converted = company.readStored(mainDb, error) && toDocument(document, company, partners, currencies, error) &&
                     itemsToDocument(document, vats, error);
    // The tax authority needs a rate above 0 for an invoice in another currency: refused here,
    // with the order's own value, before anything reaches the main database.
    if (converted && document.currencyCode() != QLatin1String("HUF") && !(h.rate > 0)) {
        error = trOrder(QT_TRANSLATE_NOOP("Order", "Invalid exchange rate: %1")).arg(h.rate, 0, 'g', 15);
        converted = false;
    }
    if (converted) {
        document.calculateTotals();
        TB::IssueRequest request;
        request.taxpayerCheck = taxpayerCheck;
        // The company's data as stored when it is numbered, with the account the order names.
        request.sellerAccount = TB::IssueRequest::SellerAccount::OfDocument;
        // The order names its payment condition in the partner system's own words.
        request.ownPaymentMethod = true;
        // Every imported invoice gets its files, whether automatic saving is on or not.
        request.outputFolder = folder;
        request.outputHash = true;
        request.outputFiles = &files;
        converted = TB::Issuer::save(document, request, mainDb, error);
    }
    if (!converted) {
        QString markError;
        if (!writeState(partnerDb,
                        QStringLiteral("UPDATE tpreinvhead SET finvoicestate = :state, finvoicestate_user = :userid, "
                                       "finvoicestate_time = :state_timestamp WHERE fid = :id AND finvoicestate = :expected"),
                        stateImportStarted, ImportFailed, QString(), markError))
            error += QLatin1Char('\n') +
                     trOrder(QT_TRANSLATE_NOOP("Order", "Order %1: the failed import could not be written back: %2"))
                         .arg(h.orderNumber, markError);
        return false;
    }

    QString writeError;
    if (!setInvoiceNumber(partnerDb, document.numberText(), writeError))
        warnings.notWrittenBack << trOrder(QT_TRANSLATE_NOOP("Order",
                                                             "Order %1: the invoice number %2 could not be written back: %3"))
                                       .arg(h.orderNumber, document.numberText(), writeError);
    if (!writeState(partnerDb,
                    QStringLiteral("UPDATE tpreinvhead SET finvoicestate = :state, finvoicestate_user = :userid, "
                                   "finvoicestate_time = :state_timestamp WHERE fid = :id AND finvoicestate = :expected"),
                    stateImportStarted, ImportFinished, QString(), writeError))
        warnings.notWrittenBack << trOrder(
                                       QT_TRANSLATE_NOOP("Order", "Order %1: the imported state could not be written back: %2"))
                                       .arg(h.orderNumber, writeError);
    const QString pdfWarning = trOrder(QT_TRANSLATE_NOOP("Order", "Order %1: the PDF of invoice %2 could not be written: %3"));
    if (folder.isEmpty())
        warnings.filesNotWritten << pdfWarning.arg(h.orderNumber, document.numberText(), TB::OutputFiles::noFolderText());
    // The invoice data and the hash follow the reporting; until then they may not exist yet.
    for (const TB::OutputFile& file : std::as_const(files)) {
        if (file.written)
            continue;
        if (file.kind == TB::OutputFile::Kind::Pdf)
            warnings.filesNotWritten << pdfWarning.arg(h.orderNumber, document.numberText(), file.error);
        else if (file.kind == TB::OutputFile::Kind::InvoiceData)
            qWarning() << "Order::import: invoice data file:" << file.error;
        else
            qWarning() << "Order::import: hash file:" << file.error;
    }
    return true;
}

bool OrderList::acceptsItem(const Order& order)
{
    if (filter.isEmpty())
        return true;
    return filter.contains(WaitForInvoice) && order.flowState() == flowCreateInvoice &&
           order.invoiceState() == stateWaitForInvoice;
}

bool OrderList::load(const QSqlDatabase& db, int stateCode, const QDate& first, const QDate& last, QString& error)
{
    error.clear();
    const QString state = stateText(stateCode);
    if (state.isEmpty()) {
        error = unknownState(stateCode);
        return false;
    }
    // Half-open on whole days, so a timestamp on the last day is inside.
    TB::Statement select(db, headerColumns + QStringLiteral("WHERE fiflowstate = :iflowState AND finvoicestate = :invoiceState "
                                                            "AND finvoicedate >= :invoiceDateStart "
                                                            "AND finvoicedate < :invoiceDateEnd"));
    select.sqlQuery().setNumericalPrecisionPolicy(QSql::LowPrecisionDouble);
    select.bind(QStringLiteral(":iflowState"), flowCreateInvoice)
        .bind(QStringLiteral(":invoiceState"), state)
        .bind(QStringLiteral(":invoiceDateStart"), first)
        .bind(QStringLiteral(":invoiceDateEnd"), last.addDays(1));
    clear();
    if (!select.exec(error))
        return false;
    while (select.next()) {
        Order order;
        order.setFromQuery(select.sqlQuery());
        append(order);
    }
    return true;
}

} // namespace VX
