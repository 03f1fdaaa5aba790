#include "VX/Order.h"

#include "TB/document/Document.h"
#include "TB/document/DocumentItem.h"
#include "TB/foundation/Currency.h"
#include "TB/foundation/DBConnection.h"
#include "TB/foundation/DatabaseKind.h"
#include "TB/foundation/MessageService.h"
#include "TB/foundation/Seams.h"
#include "TB/foundation/Settings.h"
#include "TB/foundation/Statement.h"
#include "TB/issuing/Issuer.h"
#include "TB/issuing/OutputFiles.h"
#include "TB/mailing/InvoiceParties.h"
#include "TB/masterdata/Vat.h"
#include "TB/partners/PartnerList.h"
#include "TB/shell/User.h"
#include "VX/ImportClaim.h"

#include <QCoreApplication>
#include <QDebug>
#include <QHash>
#include <QLocale>
#include <QSqlQuery>
#include <QStringDecoder>
#include <QVariant>
#include <algorithm>
#include <cmath>
#include <limits>

namespace VX {

const QString stateWaitForInvoice = QStringLiteral("WAIT_FOR_INVOICE");
const QString stateImportStarted = QStringLiteral("IMPORT_STARTED");
const QString stateImportFinished = QStringLiteral("IMPORT_FINISHED");
const QString stateImportFailed = QStringLiteral("IMPORT_FAILED");
const QString flowCreateInvoice = QStringLiteral("CREATE_INVOICE");

namespace {

// The header's columns; the texts the invoice takes as the bytes stored where the kind reads
// them so (see RowReader::text).
QString headerColumns(const QSqlDatabase& db)
{
    const TB::DatabaseKind* kind = TB::DatabaseKind::of(db.driverName());
    const auto text = [kind](const char* column) {
        return kind ? kind->textAsStored(QLatin1String(column)) : QString::fromLatin1(column);
    };
    return QStringLiteral("SELECT fid, fcustomer_QTfaz, %1, %2, %3, %4, frate, finvoicenum, fperformancedate, finvoicedate, "
                          "fduedate, %5, fiflowstate, fiflowstate_user, fiflowstate_time, finvoicestate, finvoicestate_user, "
                          "finvoicestate_time FROM tpreinvhead ")
        .arg(text("fcustorgname"), text("fsuppbankaccnum"), text("fpaymentcond"), text("fcurrency"), text("fordernum"));
}

QString trOrder(const char* text) { return QCoreApplication::translate("Order", text); }

// A state written only while the order is in the state expected.
const QString stateUpdate = QStringLiteral("UPDATE tpreinvhead SET finvoicestate = :state, finvoicestate_user = :userid, "
                                           "finvoicestate_time = :state_timestamp WHERE fid = :id AND finvoicestate = :expected");

// Tells the seams which step of an import was reached.
void importReached(const char* step)
{
    if (const auto told = TB::seam(&TB::Seams::importStep))
        told(QLatin1String(step));
}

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

enum class BytesRead { Text, NotText, EncodingUnknown, PartlyUtf8 };

// Whether the bytes hold a well-formed UTF-8 sequence of more than one byte.
bool holdsUtf8Sequence(const QByteArray& bytes)
{
    const auto at = [&bytes](qsizetype i) { return i < bytes.size() ? uchar(bytes.at(i)) : 0; };
    const auto continues = [](uchar byte, uchar lowest = 0x80, uchar highest = 0xbf) {
        return byte >= lowest && byte <= highest;
    };
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const uchar lead = at(i);
        if (lead >= 0xc2 && lead <= 0xdf && continues(at(i + 1)))
            return true;
        if (lead >= 0xe0 && lead <= 0xef && continues(at(i + 1), lead == 0xe0 ? 0xa0 : 0x80, lead == 0xed ? 0x9f : 0xbf) &&
            continues(at(i + 2)))
            return true;
        if (lead >= 0xf0 && lead <= 0xf4 && continues(at(i + 1), lead == 0xf0 ? 0x90 : 0x80, lead == 0xf4 ? 0x8f : 0xbf) &&
            continues(at(i + 2)) && continues(at(i + 3)))
            return true;
    }
    return false;
}

// Bytes the partner system stored as text: UTF-8 where they are that, otherwise its single-byte
// encoding of Hungarian text, Windows-1250 or ISO 8859-2. The two agree on every Hungarian
// letter; bytes 0x80-0x9F are text in Windows-1250 alone (control characters in ISO 8859-2).
// Where the two read otherwise and no such byte tells which it is, neither reading is taken:
// text gets the Windows-1250 one, otherReading the ISO 8859-2 one. Bytes that are not UTF-8 as a
// whole but hold UTF-8 sequences (UTF-8's continuation bytes fall in 0x80-0x9F too) are neither:
// text gets the Windows-1250 reading, otherReading the UTF-8 one.
BytesRead readStoredText(const QByteArray& bytes, QString& text, QString& otherReading)
{
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    text = utf8(bytes);
    if (!utf8.hasError())
        return BytesRead::Text;
    QStringDecoder windows("windows-1250", QStringDecoder::Flag::Stateless);
    QStringDecoder iso("ISO-8859-2", QStringDecoder::Flag::Stateless);
    if (!windows.isValid() || !iso.isValid())
        return BytesRead::NotText;
    const QString asUtf8 = text;
    const QString asWindows = windows(bytes);
    const QString asIso = iso(bytes);
    text = asWindows;
    if (holdsUtf8Sequence(bytes)) {
        otherReading = asUtf8;
        return BytesRead::PartlyUtf8;
    }
    const bool windowsOnly =
        std::any_of(bytes.cbegin(), bytes.cend(), [](char byte) { return uchar(byte) >= 0x80 && uchar(byte) <= 0x9f; });
    if (asWindows == asIso || windowsOnly)
        return BytesRead::Text;
    otherReading = asIso;
    return BytesRead::EncodingUnknown;
}

// Where the first character that is no text stands, -1 for none: the control characters but tab,
// line feed and carriage return (NUL among them), DEL and the C1 controls, which bytes of another
// encoding become when they are read as Latin-1 or as broken UTF-8.
qsizetype firstControlCharacter(const QString& text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text.at(i).unicode();
        if ((c < 0x20 && c != u'\t' && c != u'\n' && c != u'\r') || (c >= 0x7f && c <= 0x9f))
            return i;
    }
    return -1;
}

// The columns of one row as they stand; each value that cannot be taken so is noted rather than
// read as 0, an empty text or other characters.
class RowReader
{
public:
    RowReader(const QSqlQuery& query, UnreadableValues& problems) : query(query), problems(problems) {}

    // Text the driver decoded, or the bytes stored (see readStoredText). A driver that met bytes
    // of another encoding than the database declares gives replacement characters in their
    // place. A text wider than width (0: any) is noted, not cut; required: a blank one is missing.
    QString text(int index, const char* column, int width = 0, bool required = false)
    {
        const QVariant value = query.value(index);
        QString text;
        if (value.typeId() == QMetaType::QByteArray) {
            QString otherReading;
            switch (readStoredText(value.toByteArray(), text, otherReading)) {
            case BytesRead::Text:
                break;
            case BytesRead::NotText:
                note(column, UnreadableValue::NotText, text);
                return text;
            case BytesRead::EncodingUnknown:
                note(column, UnreadableValue::EncodingUnknown, text).otherReading = otherReading;
                return text;
            case BytesRead::PartlyUtf8:
                note(column, UnreadableValue::PartlyUtf8, text).otherReading = otherReading;
                return text;
            }
        } else {
            text = value.toString();
        }
        // The mark of characters a driver could not read, or of text that someone's conversion
        // lost before it was stored: the same either way the value came.
        if (text.contains(QChar::ReplacementCharacter)) {
            note(column, UnreadableValue::NotText, text);
            return text;
        }
        const qsizetype control = firstControlCharacter(text);
        if (required && text.trimmed().isEmpty()) {
            note(column, UnreadableValue::Missing, QString());
        } else if (control >= 0) {
            note(column, UnreadableValue::ControlCharacter,
                 QStringLiteral("%1").arg(text.at(control).unicode(), 4, 16, QLatin1Char('0')).toUpper())
                .position = control + 1;
        } else if (width > 0 && text.size() > width) {
            UnreadableValue& tooLong = note(column, UnreadableValue::TooLong, QString());
            tooLong.position = text.size();
            tooLong.limit = width;
        }
        return text;
    }

    // A number of the database, or a text that is one in the database's notation (a decimal
    // point). NULL is 0, and a value missing where required; a number beyond largest (0: any)
    // is noted.
    double number(int index, const char* column, bool required = false, bool whole = false, double largest = 0)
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
        if (largest > 0 && std::fabs(number) > largest) {
            note(column, UnreadableValue::TooLarge, QLocale().toString(number, 'f', QLocale::FloatingPointShortest));
            return 0;
        }
        return number;
    }

    int wholeNumber(int index, const char* column, bool required = false) { return int(number(index, column, required, true)); }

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
    UnreadableValue& note(const char* column, UnreadableValue::Reason reason, const QString& stored)
    {
        UnreadableValue value;
        value.column = QLatin1String(column);
        value.reason = reason;
        value.stored = stored;
        problems.append(value);
        return problems.last();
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

// A text shown in a sentence: a long one by its beginning.
QString shown(const QString& text)
{
    constexpr qsizetype most = 60;
    return text.size() <= most ? text : text.left(most - 1) + QChar(0x2026);
}

// One sentence per value that is there but cannot be read; line names the order's line (empty
// for the header).
QStringList unreadableSentences(const UnreadableValues& values, const QString& order, const QString& line)
{
    const QLocale locale;
    QStringList sentences;
    for (const UnreadableValue& value : values) {
        const QString meaning = columnMeaning(value.column);
        const auto say = [&](const char* header, const char* ofLine, const QString& detail) {
            return line.isEmpty() ? trOrder(header).arg(order, value.column, meaning, detail)
                                  : trOrder(ofLine).arg(order, line, value.column, meaning, detail);
        };
        const auto sayBoth = [&](const char* header, const char* ofLine, const QString& first, const QString& second) {
            return line.isEmpty() ? trOrder(header).arg(order, value.column, meaning, first, second)
                                  : trOrder(ofLine).arg(order, line, value.column, meaning, first, second);
        };
        switch (value.reason) {
        case UnreadableValue::Missing:
            continue;
        case UnreadableValue::NotANumber:
            sentences << say(QT_TRANSLATE_NOOP("Order", "Order %1: column %2 (%3) holds \"%4\", which is not a number."),
                             QT_TRANSLATE_NOOP("Order", "Order %1, %2: column %3 (%4) holds \"%5\", which is not a number."),
                             shown(value.stored));
            break;
        case UnreadableValue::NotAWholeNumber:
            sentences << say(
                QT_TRANSLATE_NOOP("Order", "Order %1: column %2 (%3) holds \"%4\", which is not a whole number."),
                QT_TRANSLATE_NOOP("Order", "Order %1, %2: column %3 (%4) holds \"%5\", which is not a whole number."),
                shown(value.stored));
            break;
        case UnreadableValue::NotADate:
            sentences << say(QT_TRANSLATE_NOOP("Order", "Order %1: column %2 (%3) holds \"%4\", which is not a date."),
                             QT_TRANSLATE_NOOP("Order", "Order %1, %2: column %3 (%4) holds \"%5\", which is not a date."),
                             shown(value.stored));
            break;
        case UnreadableValue::NotText:
            sentences << say(QT_TRANSLATE_NOOP("Order", "Order %1: the text in column %2 (%3) holds the replacement "
                                                        "character U+FFFD, which stands for characters that could not be "
                                                        "read: \"%4\"."),
                             QT_TRANSLATE_NOOP("Order", "Order %1, %2: the text in column %3 (%4) holds the replacement "
                                                        "character U+FFFD, which stands for characters that could not be "
                                                        "read: \"%5\"."),
                             shown(value.stored));
            break;
        case UnreadableValue::PartlyUtf8:
            sentences << sayBoth(QT_TRANSLATE_NOOP("Order", "Order %1: column %2 (%3) holds text that is UTF-8 only in part, "
                                                            "so its encoding cannot be told: \"%4\" in Windows-1250, \"%5\" "
                                                            "as UTF-8."),
                                 QT_TRANSLATE_NOOP("Order", "Order %1, %2: column %3 (%4) holds text that is UTF-8 only in "
                                                            "part, so its encoding cannot be told: \"%5\" in Windows-1250, "
                                                            "\"%6\" as UTF-8."),
                                 shown(value.stored), shown(value.otherReading));
            break;
        case UnreadableValue::EncodingUnknown:
            sentences << sayBoth(QT_TRANSLATE_NOOP("Order", "Order %1: column %2 (%3) holds text whose single-byte encoding "
                                                            "cannot be told: \"%4\" in Windows-1250, \"%5\" in ISO 8859-2."),
                                 QT_TRANSLATE_NOOP("Order", "Order %1, %2: column %3 (%4) holds text whose single-byte "
                                                            "encoding cannot be told: \"%5\" in Windows-1250, \"%6\" in "
                                                            "ISO 8859-2."),
                                 shown(value.stored), shown(value.otherReading));
            break;
        case UnreadableValue::ControlCharacter:
            sentences << sayBoth(QT_TRANSLATE_NOOP("Order", "Order %1: column %2 (%3) holds the control character U+%4 at "
                                                            "character %5, which is not text."),
                                 QT_TRANSLATE_NOOP("Order", "Order %1, %2: column %3 (%4) holds the control character U+%5 "
                                                            "at character %6, which is not text."),
                                 value.stored, QString::number(value.position));
            break;
        case UnreadableValue::TooLong:
            sentences << sayBoth(QT_TRANSLATE_NOOP("Order", "Order %1: column %2 (%3) holds %4 characters, but the invoice "
                                                            "takes at most %5."),
                                 QT_TRANSLATE_NOOP("Order", "Order %1, %2: column %3 (%4) holds %5 characters, but the "
                                                            "invoice takes at most %6."),
                                 QString::number(value.position), QString::number(value.limit));
            break;
        case UnreadableValue::TooLarge:
            sentences << sayBoth(QT_TRANSLATE_NOOP("Order", "Order %1: column %2 (%3) holds %4, outside what the invoice "
                                                            "takes (from -%5 to %5)."),
                                 QT_TRANSLATE_NOOP("Order", "Order %1, %2: column %3 (%4) holds %5, outside what the invoice "
                                                            "takes (from -%6 to %6)."),
                                 shown(value.stored), locale.toString(TB::DocumentItem::maxAmount, 'f', 2));
            break;
        }
    }
    return sentences;
}

// How a sentence names a line by its text: empty where the text is blank or cannot be shown as
// it stands.
QString describedAs(const OrderItem& line)
{
    for (const UnreadableValue& value : line.unreadableValues())
        if (value.column == QLatin1String("fdescription"))
            return QString();
    return shown(line.description().trimmed());
}

// The line of the index (from 0) as a sentence names it: its number and its text.
QString lineName(const OrderItem& line, int index)
{
    const QString description = describedAs(line);
    const QString number = QString::number(index + 1);
    return description.isEmpty() ? trOrder(QT_TRANSLATE_NOOP("Order", "line %1")).arg(number)
                                 : trOrder(QT_TRANSLATE_NOOP("Order", "line %1 (%2)")).arg(number, description);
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
    const TB::DatabaseKind* kind = TB::DatabaseKind::of(db.driverName());
    const auto text = [kind](const char* column) {
        return kind ? kind->textAsStored(QLatin1String(column)) : QString::fromLatin1(column);
    };
    TB::Statement select(db, QStringLiteral("SELECT fid, %1, %2, %3, fquantity, funitprice, fvatpercent, %4, fspecialvalues "
                                            "FROM tpreinvitem WHERE fid_tpreinvhead = :HEAD ORDER BY fid")
                                 .arg(text("fitem"), text("fdescription"), text("famountunit"), text("fnotes")));
    select.sqlQuery().setNumericalPrecisionPolicy(QSql::LowPrecisionDouble);
    select.bind(QStringLiteral(":HEAD"), head);
    if (!select.exec(error))
        return false;
    const TB::SqlTable<TB::DocumentItem>& line = TB::DocumentItem::table();
    constexpr double largest = TB::DocumentItem::maxAmount;
    while (select.next()) {
        OrderItem item;
        UnreadableValues problems;
        RowReader row(select.sqlQuery(), problems);
        item.setId(select.value(0).toInt());
        item.setItemCode(row.text(1, "fitem", line.width(QStringLiteral("FTETELKOD"))));
        // A line without a name would be invoiced as nothing in particular.
        item.setDescription(row.text(2, "fdescription", line.width(QStringLiteral("FNEV")), true));
        item.setUnit(row.text(3, "famountunit", line.width(QStringLiteral("FEGYSEG"))));
        item.setQuantity(row.number(4, "fquantity", true, false, largest));
        item.setUnitPrice(row.number(5, "funitprice", true, false, largest));
        item.setVatPercent(row.number(6, "fvatpercent", true));
        item.setNotes(row.text(7, "fnotes", TB::DocumentItem::remarkWidth));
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
    const TB::SqlTable<TB::Document>& invoice = TB::Document::table();
    setId(query.value(0).toInt());
    setName(QString());
    h.customerId = row.wholeNumber(1, "fcustomer_QTfaz", true);
    h.customerOrgUnit = row.text(2, "fcustorgname", invoice.width(QStringLiteral("FVEVOSZERVEGYSEG")));
    h.supplierBankAccount = row.text(3, "fsuppbankaccnum", invoice.width(QStringLiteral("FCEGBANKSZLA")));
    h.paymentCondition = row.text(4, "fpaymentcond", invoice.width(QStringLiteral("FFIZMOD")));
    h.currency = row.text(5, "fcurrency");
    h.rate = row.number(6, "frate");
    h.invoiceNumber = query.value(7).toString();
    // Without them the invoice would have no booking year and no date to be reported with.
    h.performanceDate = row.day(8, "fperformancedate", true);
    h.invoiceDate = row.day(9, "finvoicedate", true);
    h.dueDate = row.day(10, "fduedate");
    h.orderNumber = row.text(11, "fordernum", invoice.width(QStringLiteral("FMEGRENDELES")));
    h.flowState = query.value(12).toString();
    h.flowStateUser = query.value(13).toString();
    h.flowStateTime = timeOf(query.value(14));
    h.invoiceState = query.value(15).toString();
    h.invoiceStateUser = query.value(16).toString();
    h.invoiceStateTime = timeOf(query.value(17));
}

QString Order::reference() const
{
    bool shownAsItStands = !h.orderNumber.trimmed().isEmpty();
    for (const UnreadableValue& value : unreadable)
        shownAsItStands = shownAsItStands && value.column != QLatin1String("fordernum");
    return shownAsItStands ? h.orderNumber : QStringLiteral("#%1").arg(getId());
}

bool Order::checkValues(QString& error) const
{
    const QString order = reference();
    QStringList sentences;
    const QStringList missing = missingNames(
        unreadable, {QStringLiteral("fcustomer_QTfaz"), QStringLiteral("finvoicedate"), QStringLiteral("fperformancedate")});
    if (!missing.isEmpty())
        sentences << trOrder(QT_TRANSLATE_NOOP("Order", "Order %1: missing %2.")).arg(order, missing.join(QStringLiteral(", ")));
    sentences << unreadableSentences(unreadable, order, QString());
    for (int i = 0; i < lines.size(); ++i) {
        const OrderItem& line = lines.at(i);
        if (line.unreadableValues().isEmpty())
            continue;
        const QString number = QString::number(i + 1);
        const QString description = describedAs(line);
        const QStringList missing =
            missingNames(line.unreadableValues(), {QStringLiteral("fdescription"), QStringLiteral("funitprice"),
                                                   QStringLiteral("fquantity"), QStringLiteral("fvatpercent")});
        if (!missing.isEmpty())
            sentences << (!description.isEmpty() ? trOrder(QT_TRANSLATE_NOOP("Order", "Order %1, line %2 (%3): missing %4."))
                                                       .arg(order, number, description, missing.join(QStringLiteral(", ")))
                                                 : trOrder(QT_TRANSLATE_NOOP("Order", "Order %1, line %2: missing %3."))
                                                       .arg(order, number, missing.join(QStringLiteral(", "))));
        sentences << unreadableSentences(line.unreadableValues(), order, lineName(line, i));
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
    TB::Statement select(db, headerColumns(db) + QStringLiteral("WHERE fid = :AZONOSITO"));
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
                       QString& error, bool* changed) const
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
    if (!update.exec(error))
        return false;
    if (changed)
        *changed = update.rowsAffected() > 0;
    return true;
}

bool Order::writeBack(const QSqlDatabase& partnerDb, const QString& number, QStringList& notWritten) const
{
    // The number first, then the state: whoever reads the state finds the number. Each only while
    // the order is still marked as being imported.
    const QString stillStarted = trOrder(QT_TRANSLATE_NOOP("Order", "the order is no longer marked as being imported "
                                                                    "there."));
    QString writeError;
    bool changed = false;
    bool written = writeState(partnerDb,
                              QStringLiteral("UPDATE tpreinvhead SET finvoicenum = :invoicenum, finvoicestate_user = :userid, "
                                             "finvoicestate_time = :state_timestamp WHERE fid = :id AND finvoicestate = "
                                             ":expected"),
                              stateImportStarted, 0, number, writeError, &changed);
    if (!written || !changed)
        notWritten << trOrder(QT_TRANSLATE_NOOP("Order", "Order %1: the invoice number %2 could not be written back: %3"))
                          .arg(reference(), number, written ? stillStarted : writeError);
    importReached("numbered");
    changed = false;
    written = writeState(partnerDb, stateUpdate, stateImportStarted, ImportFinished, QString(), writeError, &changed);
    if (written && changed)
        return true;
    notWritten << trOrder(QT_TRANSLATE_NOOP("Order", "Order %1: the imported state could not be written back: %2"))
                      .arg(reference(), written ? stillStarted : writeError);
    return false;
}

bool Order::giveBack(const QSqlDatabase& partnerDb, bool& given, QString& error) const
{
    given = false;
    if (writeState(partnerDb, stateUpdate, stateImportStarted, WaitForInvoice, QString(), error, &given))
        return true;
    error = trOrder(QT_TRANSLATE_NOOP("Order", "Order %1 stays marked as being imported, as it could not be given back as "
                                               "ready to import: %2"))
                .arg(reference(), error);
    return false;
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
        error = trOrder(QT_TRANSLATE_NOOP("Order", "Order %1 is no longer ready to import")).arg(reference());
        return false;
    }
    return true;
}

bool Order::toDocument(TB::Document& document, const TB::Settings& company, const TB::PartnerList& partners,
                       const TB::CurrencyList& currencies, QString& error) const
{
    if (!checkValues(error))
        return false;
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
        error = trOrder(QT_TRANSLATE_NOOP("Order", "Order %1: column %2 (%3) holds %4, but the program has no partner "
                                                   "of that id."))
                    .arg(reference(), QStringLiteral("fcustomer_QTfaz"), columnMeaning(QStringLiteral("fcustomer_QTfaz")),
                         QString::number(h.customerId));
        return false;
    }
    TB::DocumentParty& customer = document.customer();
    customer = TB::customerFromPartner(*partner);
    customer.organisationalUnit = h.customerOrgUnit;
    document.setElectronicInvoice(partner->isElectronicDataService());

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
        error = trOrder(QT_TRANSLATE_NOOP("Order", "Order %1: column %2 (%3) holds \"%4\", but the program has no "
                                                   "currency of that code."))
                    .arg(reference(), QStringLiteral("fcurrency"), columnMeaning(QStringLiteral("fcurrency")), shown(h.currency));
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
            error = trOrder(QT_TRANSLATE_NOOP("Order", "Order %1, %2: column %3 (%4) holds %5, but the program has no VAT "
                                                       "rate of %5 %."))
                        .arg(reference(), lineName(line, i), QStringLiteral("fvatpercent"),
                             columnMeaning(QStringLiteral("fvatpercent")), rate);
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
    const QString ofOrder = trOrder(QT_TRANSLATE_NOOP("Order", "Order %1: %2"));
    // Whatever refuses the order is told before it is claimed: it stays ready to import, and
    // once it is mended in the partner system (or the program), it is imported.
    TB::Document document;
    // The company as stored, not as this workstation read it at its start.
    TB::Settings company;
    if (!company.readStored(mainDb, error)) {
        error = ofOrder.arg(reference(), error);
        return false;
    }
    if (!toDocument(document, company, partners, currencies, error) || !itemsToDocument(document, vats, error))
        return false;
    // The tax authority needs a rate above 0 for an invoice in another currency.
    if (document.currencyCode() != QLatin1String("HUF") && !(h.rate > 0)) {
        error = trOrder(QT_TRANSLATE_NOOP("Order", "Order %1: an invoice in %2 needs an exchange rate above 0 in column "
                                                   "%3 (%4)."))
                    .arg(reference(), shown(h.currency), QStringLiteral("frate"), columnMeaning(QStringLiteral("frate")));
        return false;
    }
    document.calculateTotals();
    if (!TB::Issuer::acceptable(document, false, error)) {
        error = ofOrder.arg(reference(), error);
        return false;
    }
    // Taken in the program's database first, where the invoice will name it; then in the
    // partner system's. A step that dies leaves what ImportClaim::resolveInterrupted resolves.
    ImportClaim taken(getId());
    if (!taken.take(mainDb, reference(), error))
        return false;
    // What is not let go here is found stale by the next import or window. Whether it was still
    // this import's to let go.
    const auto letGo = [&] {
        QString releaseError;
        bool released = false;
        if (!taken.release(mainDb, released, releaseError))
            qWarning().noquote() << "Order::import: the claim of" << reference()
                                 << "stays until it is found stale:" << releaseError;
        return released;
    };
    importReached("claimed");
    if (!claim(partnerDb, error)) {
        letGo();
        return false;
    }
    importReached("started");

    const QString folder = TB::settings.getDocumentAutoSaveDir();
    QList<TB::OutputFile> files;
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
    // The invoice and the order it was made of are committed together, or neither is.
    request.alsoInTransaction = [&](const TB::Document& saved, const QSqlDatabase& db, QString& stepError) {
        if (!taken.link(db, saved.getId(), stepError))
            return false;
        importReached("saving");
        return true;
    };
    if (!TB::Issuer::save(document, request, mainDb, error)) {
        error = ofOrder.arg(reference(), error);
        // A commit that went unanswered may have stored the invoice: the order stays taken until
        // the database tells, and is then marked imported or given back.
        if (TB::DBConnection::commitWentUnconfirmed(mainDb)) {
            error += QLatin1Char('\n') +
                     trOrder(QT_TRANSLATE_NOOP("Order", "Order %1 stays marked as being imported until the program can read "
                                                        "whether its invoice was stored; then it is marked imported, or given "
                                                        "back as ready to import, by itself."))
                         .arg(reference());
            return false;
        }
        // The save left the program's database as it was: the order is given back, unless it
        // is no longer this import's (another workstation gave it back and may have taken it).
        QString giveBackError;
        bool given = false;
        if (letGo() && !giveBack(partnerDb, given, giveBackError))
            error += QLatin1Char('\n') + giveBackError;
        return false;
    }
    importReached("saved");

    if (writeBack(partnerDb, document.numberText(), warnings.notWrittenBack))
        importReached("finished");
    const QString pdfWarning = trOrder(QT_TRANSLATE_NOOP("Order", "Order %1: the PDF of invoice %2 could not be written: %3"));
    if (folder.isEmpty())
        warnings.filesNotWritten << pdfWarning.arg(reference(), document.numberText(), TB::OutputFiles::noFolderText());
    // The invoice data and the hash follow the reporting; until then they may not exist yet.
    for (const TB::OutputFile& file : std::as_const(files)) {
        if (file.written)
            continue;
        if (file.kind == TB::OutputFile::Kind::Pdf)
            warnings.filesNotWritten << pdfWarning.arg(reference(), document.numberText(), file.error);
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
    // Half-open on whole days, so a timestamp on the last day is inside.
    return loadWhere(db, stateCode,
                     QStringLiteral(" AND fiflowstate = :iflowState AND finvoicedate >= :invoiceDateStart "
                                    "AND finvoicedate < :invoiceDateEnd"),
                     {{QStringLiteral(":iflowState"), flowCreateInvoice},
                      {QStringLiteral(":invoiceDateStart"), first},
                      {QStringLiteral(":invoiceDateEnd"), last.addDays(1)}},
                     error);
}

bool OrderList::loadInState(const QSqlDatabase& db, int stateCode, QString& error)
{
    return loadWhere(db, stateCode, QString(), {}, error);
}

bool OrderList::loadWhere(const QSqlDatabase& db, int stateCode, const QString& condition,
                          const QList<QPair<QString, QVariant>>& values, QString& error)
{
    error.clear();
    const QString state = stateText(stateCode);
    if (state.isEmpty()) {
        error = unknownState(stateCode);
        return false;
    }
    TB::Statement select(db, headerColumns(db) + QStringLiteral("WHERE finvoicestate = :invoiceState") + condition);
    select.sqlQuery().setNumericalPrecisionPolicy(QSql::LowPrecisionDouble);
    select.bind(QStringLiteral(":invoiceState"), state);
    for (const auto& value : values)
        select.bind(value.first, value.second);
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
