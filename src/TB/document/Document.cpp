/*
 * Maps document headers to rows of TBIZONYLATFEJ and back, and builds the number texts shown for
 * them. describeTable pairs each column with a function that reads it from the document's data and
 * one that writes it there, and all loaders fill their documents through such a table. A load goes
 * in a fixed order: header, snapshot of the stored serial number and state, lines if wanted, then
 * totals if wanted. The time and user of the last save do not go into the user field but into the
 * inherited value and text, which serve as the change stamp.
 */
#include "TB/document/Document.h"

#include "TB/document/DocumentTexts.h"
#include "TB/document/IdListQuery.h"
#include "TB/foundation/DBConnection.h"
#include "TB/foundation/MessageService.h"
#include "TB/foundation/Settings.h"
#include "TB/foundation/Statement.h"
#include "TB/numbers/Money.h"
#include "TB/shell/User.h"

#include <QCoreApplication>
#include <QHash>
#include <QSqlError>
#include <QSqlQuery>
#include <algorithm>
#include <iterator>

namespace TB {

QString trDocument(const char* source) { return QCoreApplication::translate("Document", source); }

// Shared text for an id without a row; loadFromDB reports it when the query succeeds but returns
// nothing.
QString documentNotFoundText() { return QCoreApplication::translate("Document", "There are no document with the specified id"); }

namespace {
// An invalid date becomes a null that still carries the type QDate, so an unset date is written as
// a null and not as some placeholder day.
QVariant dateValue(const QDate& date) { return date.isValid() ? QVariant(date) : QVariant(QMetaType::fromType<QDate>()); }

// The texts of a party block that have a column, with the column's name for the seller and for
// the customer (empty where that side has none), its width, the same on both sides, and the
// caption of the customer's field where the editor shows one.
struct PartyColumn
{
    const char* seller;
    const char* customer;
    QString DocumentParty::*field;
    int width;
    const char* customerCaption = nullptr;
};
// One entry serves both parties: FCEGTELEP is read into seller.town and FVEVOTELEPULES into
// customer.town through the same member pointer. A null name makes describeTable leave that side
// out, as with bankName, which has a column for the seller alone.
const PartyColumn partyColumns[] = {
    {"FCEGNEV", "FVEVONEV", &DocumentParty::name, 200, QT_TRANSLATE_NOOP("Basic", "Customer")},
    {"FCEGORSZAG", "FVEVOORSZAG", &DocumentParty::country, 100},
    {"FCEGORSZAGKOD", "FVEVOORSZAGKOD", &DocumentParty::countryCode, 10},
    {"FCEGIRSZ", "FVEVOIRSZ", &DocumentParty::postalCode, 20},
    {"FCEGTELEP", "FVEVOTELEPULES", &DocumentParty::town, 100},
    {"FCEGKOZTER_NEV", "FVEVOKOZTER_NEV", &DocumentParty::publicPlaceName, 200},
    {"FCEGKOZTER_JELLEG", "FVEVOKOZTER_JELLEG", &DocumentParty::publicPlaceType, 100},
    {"FCEGHAZSZAM", "FVEVOHAZSZAM", &DocumentParty::houseNumber, 100},
    {"FCEGKERULET", "FVEVOKERULET", &DocumentParty::district, 100},
    {"FCEGEPULET", "FVEVOEPULET", &DocumentParty::building, 100},
    {"FCEGLEPCSOHAZ", "FVEVOLEPCSOHAZ", &DocumentParty::staircase, 100},
    {"FCEGSZINT", "FVEVOSZINT", &DocumentParty::floor, 100},
    {"FCEGAJTO", "FVEVOAJTO", &DocumentParty::door, 100},
    {"FCEGTEL", "FVEVOTELEFON", &DocumentParty::phone, 100},
    {"FCEGFAX", "FVEVOFAX", &DocumentParty::fax, 100},
    {"FCEGEMAIL", "FVEVOEMAIL", &DocumentParty::email, 100},
    {"FCEGBANKNEV", nullptr, &DocumentParty::bankName, 100},
    {"FCEGBANKSZLA", "FVEVOBANKSZLA", &DocumentParty::bankAccount, 100},
    {"FCEGADOSZAM", "FVEVOADOSZAM", &DocumentParty::taxNumber, 100},
    {"FCEGADOSZAMEU", nullptr, &DocumentParty::euTaxNumber, 100},
    {"FCEGVALLIGSZAM", nullptr, &DocumentParty::registrationNumber, 100},
    {nullptr, "FVEVOSZERVEGYSEG", &DocumentParty::organisationalUnit, 100},
};

// toInt would turn a null into 0, so a null is mapped to -1 to keep "no id" apart from an id of 0.
int idOrNone(const QVariant& value) { return value.isNull() ? -1 : value.toInt(); }
}

// A new document has id 0, the current year and the current user. The loaders start from this
// state too, so a default added here also applies to columns that a reduced table does not read.
Document::Document() : KM::TAbstractID<int, QString>(0)
{
    d.year = currentDateTime().date().year();
    d.userId = currentUserId.value();
    // The list must hold exactly spareTextCount entries from the start: setSpareText and the
    // column writers assign by index and do not extend it.
    for (int i = 0; i < spareTextCount; ++i)
        d.spareTexts.append(QString());
}

// Copies keep the change stamp too, so that lines and documents loaded into lists keep it.
Document::Document(const Document& other) : KM::TAbstractID<int, QString>(other), d(other.d)
{
    value = other.value;
    text = other.text;
}

// Inside the constructor other is an lvalue, so the base part is copied; only the text and the
// data block are moved. The moved-from document may then only be assigned to or destroyed.
Document::Document(Document&& other) noexcept : KM::TAbstractID<int, QString>(other), d(std::move(other.d))
{
    value = other.value;
    text = std::move(other.text);
}

// Also the way a document is reset: readHeader and a failed loadFromDB assign a fresh Document to
// *this.
Document& Document::operator=(Document&& other) noexcept
{
    if (this != &other) {
        KM::TAbstractID<int, QString>::operator=(other);
        value = other.value;
        text = std::move(other.text);
        d = std::move(other.d);
    }
    return *this;
}

Document& Document::operator=(const Document& other)
{
    if (this != &other) {
        KM::TAbstractID<int, QString>::operator=(other);
        value = other.value;
        text = other.text;
        d = other.d;
    }
    return *this;
}

Document::~Document() = default;

// Keeps the list at its fixed length: missing entries become empty and surplus ones are dropped.
// Setting two texts therefore clears all the later ones.
void Document::setSpareTexts(const QStringList& value)
{
    for (int i = 0; i < spareTextCount; ++i)
        d.spareTexts[i] = value.value(i);
}

void Document::setSpareText(int index, const QString& value)
{
    // An index out of range is ignored without a message.
    if (index >= 0 && index < spareTextCount)
        d.spareTexts[index] = value;
}

// Uses the number of digits from the current settings, so the same serial can look different after
// that setting changes; a document with an issued number text is not affected, see
// issuedNumberText.
QString Document::formatSerialNumber(const QString& prefix, const QVariant& year, const QVariant& serial)
{
    return formatSerialNumber(prefix, year, serial, settings.getDocumentNumberLeadingZeros());
}

QString Document::formatSerialNumber(const QString& prefix, const QVariant& year, const QVariant& serial, int width)
{
    if (serial.toInt() <= 0 || year.toInt() <= 2000)
        return QStringLiteral("????");
    // A negative width would align to the left instead of filling.
    const QString number = QStringLiteral("%1/%2")
                               .arg(year.toInt(), 4, 10, QLatin1Char('0'))
                               .arg(serial.toInt(), qMax(0, width), 10, QLatin1Char('0'));
    return prefix.isEmpty() ? number : prefix + QLatin1Char(' ') + number;
}

QString Document::issuedNumberText(const QVariant& issued, const QString& prefix, const QVariant& year, const QVariant& serial)
{
    const QString text = issued.toString();
    return text.isEmpty() || serial.toInt() <= 0 ? formatSerialNumber(prefix, year, serial) : text;
}

// Gives "-" for anything but an invoice of a subtype other than Normal that has a linked serial of
// at least 1.
QString Document::linkedNumberText(int type, int subtype, const QString& prefix, const QVariant& year, const QVariant& linked,
                                   const QVariant& linkedIssued)
{
    // A storno keeps the prefix and booking year of the invoice it cancels.
    if (type != Invoice || subtype == Normal || linked.toInt() < 1)
        return QStringLiteral("-");
    return issuedNumberText(linkedIssued, prefix, year, linked);
}

QString Document::numberText() const
{
    if (d.serialNumber >= 1 && d.year > 2000)
        return issuedNumberText(d.issuedNumber, d.numberPrefix, d.year, d.serialNumber);
    // An unnumbered document is named by year, customer and issue date, as in "2024 - Customer -
    // 2024.03.01", with the prefix directly in front. The name and the date go in by one arg call,
    // so a % sequence in a customer's name is not taken for a placeholder.
    return d.numberPrefix +
           QStringLiteral("%1 - %2 - %3")
               .arg(d.year, 4, 10, QLatin1Char('0'))
               .arg(d.customer.name, d.issueDate.isValid() ? d.issueDate.toString(QStringLiteral("yyyy.MM.dd")) : QString());
}

// Empty when no invoice is referenced, unlike linkedNumberText, which gives "-". The prefix and
// year are this document's own, which works because a storno shares them with the invoice it
// cancels.
QString Document::stornoReferenceText() const
{
    if (d.stornoReference < 1)
        return QString();
    return issuedNumberText(d.stornoReferenceNumber, d.numberPrefix, d.year, d.stornoReference);
}

QString Document::issuedSerialText() const
{
    if (d.serialNumber < 1)
        return QString();
    // The serial follows the last '/' of the number; a prefix may hold one too.
    if (!d.issuedNumber.isEmpty())
        return d.issuedNumber.section(QLatin1Char('/'), -1);
    // No issued text to cut from, so the serial is padded by the current setting, in the way
    // formatSerialNumber does it.
    return QStringLiteral("%1").arg(d.serialNumber, qMax(0, settings.getDocumentNumberLeadingZeros()), 10, QLatin1Char('0'));
}

QString Document::numberPrefixFor(int type, int subtype) { return numberPrefixFor(settings, type, subtype); }

// Takes the settings as a parameter so that prefixes can be asked for another set than the global
// one. Types and business document subtypes not listed have no prefix and give an empty text.
QString Document::numberPrefixFor(const Settings& company, int type, int subtype)
{
    if (type == Invoice)
        return company.getDocumentInvoicePrefix();
    if (type == Pattern)
        return company.getDocumentInvoicePatternPrefix();
    if (type == BusinessDocument) {
        switch (subtype) {
        case DeliveryNote:
            return company.getDocumentDeliveryNotePrefix();
        case ProformaInvoice:
            return company.getDocumentInvoiceProformaPrefix();
        case PrepaymentRequest:
            return company.getDocumentPrepaymentRequestPrefix();
        default:
            break;
        }
    }
    return QString();
}

const SqlTable<Document>& Document::table() { return tableOf(DocumentFields::All); }

// The three tables are built once, on the first call, and shared from then on; callers hold
// references to them, so they must stay unchanged.
const SqlTable<Document>& Document::tableOf(DocumentFields fields)
{
    static const SqlTable<Document> all = describeTable(DocumentFields::All);
    static const SqlTable<Document> listed = describeTable(DocumentFields::Listed);
    static const SqlTable<Document> amounts = describeTable(DocumentFields::Amounts);
    return fields == DocumentFields::Listed ? listed : fields == DocumentFields::Amounts ? amounts : all;
}

SqlTable<Document> Document::describeTable(DocumentFields fields)
{
    using R = Document;
    // What the shown amounts depend on besides the lines.
    static const char* const forAmounts[] = {"FFORMATUM", "FVALUTAKOD", "FKEDVEZMENY"};
    // What lists and their exports show of a header.
    static const char* const listed[] = {
        "FBIZTIP",     "FSTATUS",           "FVEVONEV",      "FVEVOAZONOSITO", "FKEDVEZMENY",      "FFORMATUM",
        "FSZEV",       "FSZSZAM",           "FKIALLDATUM",   "FFIZDATUM",      "FTELJDATUM",       "FFIZMOD",
        "FTIPUS",      "FMEGRENDELES",      "FNYOMTATVA",    "FPELDANY",       "FVALUTA",          "FVALUTAKOD",
        "FSTORNOSZLA", "FSTORNOKIALLDATUM", "FSZSZAMELOTAG", "FSZSZAMSZOVEG",  "FSTORNOSZLASZOVEG"};
    SqlTable<R> t(QStringLiteral("TBIZONYLATFEJ"));
    // Compares whole column names, so a misspelt entry in one of the lists above drops that column
    // from the reduced table without any error.
    const auto among = [](const QString& name, const auto& names) {
        return std::any_of(std::begin(names), std::end(names), [&name](const char* n) { return name == QLatin1String(n); });
    };
    // The single gate for the columns other than the key: Listed and Amounts let through only the
    // names in their list. A document read with a reduced table keeps the defaults of a new one in
    // the other fields, so it must not be taken for a complete header.
    const auto add = [&t, &among, fields](const QString& name, SqlTable<R>::Read read, SqlTable<R>::Write write) {
        if ((fields == DocumentFields::Listed && !among(name, listed)) ||
            (fields == DocumentFields::Amounts && !among(name, forAmounts)))
            return;
        t.column(name, std::move(read), std::move(write));
    };
    const auto integer = [&add](const char* column, int Data::*field) {
        // The member pointer is captured by value because the functions stay in the static table
        // after this call has returned. A null in the row is read as 0.
        add(
            QLatin1String(column), [field](const R& r) { return QVariant(r.d.*field); },
            [field](R& r, const QVariant& v) { r.d.*field = v.toInt(); });
    };
    // A text column with its width and the caption the user knows the field by.
    const auto text = [&add, &t](const char* column, QString Data::*field, int width, const char* caption = nullptr) {
        add(
            QLatin1String(column), [field](const R& r) { return QVariant(r.d.*field); },
            [field](R& r, const QVariant& v) { r.d.*field = v.toString(); });
        t.widthOf(QLatin1String(column), width, caption);
    };
    const auto date = [&add](const char* column, QDate Data::*field) {
        add(
            QLatin1String(column), [field](const R& r) { return dateValue(r.d.*field); },
            [field](R& r, const QVariant& v) { r.d.*field = v.toDate(); });
    };
    const auto flag = [&add](const char* column, bool Data::*field) {
        // Stored as 1 or 0; on reading, a null is false and any other number than 0 is true.
        add(
            QLatin1String(column), [field](const R& r) { return QVariant(r.d.*field ? 1 : 0); },
            [field](R& r, const QVariant& v) { r.d.*field = v.toInt() != 0; });
    };
    const auto party = [&add, &t](bool seller) {
        for (const PartyColumn& c : partyColumns) {
            const char* column = seller ? c.seller : c.customer;
            if (!column)
                continue;
            // Held in a local so that the functions below capture the member pointer itself and
            // not the loop's reference.
            const auto field = c.field;
            add(
                QLatin1String(column),
                [seller, field](const R& r) { return QVariant((seller ? r.d.seller : r.d.customer).*field); },
                [seller, field](R& r, const QVariant& v) { (seller ? r.d.seller : r.d.customer).*field = v.toString(); });
            t.widthOf(QLatin1String(column), c.width, seller ? nullptr : c.customerCaption);
        }
    };

    // The key is added directly on the table, past the filter, so the reduced tables contain it as
    // well; loadByIds needs it to match rows to ids.
    t.generatedKey(QStringLiteral("FAZONOSITO"), &R::getId, &R::setId);
    integer("FBIZTIP", &Data::type);
    integer("FSTATUS", &Data::state);
    party(true);
    add(
        QStringLiteral("FVEVOAZONOSITO"), [](const R& r) { return QVariant(r.d.customer.id); },
        [](R& r, const QVariant& v) { r.d.customer.id = idOrNone(v); });
    party(false);
    // A rate the row does not hold is the home currency's.
    add(
        QStringLiteral("FKEDVEZMENY"), [](const R& r) { return QVariant(r.d.exchangeRate); },
        [](R& r, const QVariant& v) { r.d.exchangeRate = v.isNull() ? 1.0 : v.toDouble(); });
    add(
        QStringLiteral("FFORMATUM"), [](const R& r) { return QVariant(r.d.formatId); },
        [](R& r, const QVariant& v) { r.d.formatId = idOrNone(v); });
    integer("FSZEV", &Data::year);
    integer("FSZSZAM", &Data::serialNumber);
    date("FKIALLDATUM", &Data::issueDate);
    date("FFIZDATUM", &Data::paymentDueDate);
    date("FTELJDATUM", &Data::fulfilmentDate);
    text("FFIZMOD", &Data::paymentMethod, 100, QT_TRANSLATE_NOOP("Basic", "Payment method"));
    integer("FTIPUS", &Data::subtype);
    // Written with the time of the save, loaded as the time of the last save.
    add(
        QStringLiteral("FIDO"), [](const R&) { return QVariant(currentDateTime()); },
        [](R& r, const QVariant& v) {
            r.d.savedAt = v.toDateTime();
            // The stamp counts whole seconds; a row without a valid time gets 0.
            r.setValue(r.d.savedAt.isValid() ? r.d.savedAt.toSecsSinceEpoch() : 0);
        });
    // Written from userId; loaded into the change stamp, not into userId.
    add(
        QStringLiteral("FUSER"), [](const R& r) { return QVariant(r.d.userId); },
        [](R& r, const QVariant& v) { r.setText(v.toString().toStdString()); });
    text("FMEGJEGYZES", &Data::remark, 1000, QT_TRANSLATE_NOOP("Basic", "Comment"));
    text("FRENDSZAM", &Data::registrationCode, 100, QT_TRANSLATE_NOOP("Basic", "Registration Id/Code"));
    text("FMEGRENDELES", &Data::orderNumber, 100, QT_TRANSLATE_NOOP("Basic", "Order Id"));
    text("FHIVATKOZAS", &Data::referenceNumber, 100, QT_TRANSLATE_NOOP("Basic", "Reference number"));
    integer("FNYOMTATVA", &Data::printedCount);
    integer("FPELDANY", &Data::copies);
    text("FVALUTA", &Data::currency, 100, QT_TRANSLATE_NOOP("Basic", "Currency"));
    text("FVALUTAKOD", &Data::currencyCode, 10);
    integer("FSTORNOSZLA", &Data::stornoReference);
    date("FSTORNOKIALLDATUM", &Data::stornoDate);
    for (int i = 0; i < spareTextCount; ++i) {
        // Columns count from 1 with two digits: index 0 is FSTR01 and index 9 is FSTR10.
        const QString column = QStringLiteral("FSTR%1").arg(i + 1, 2, 10, QLatin1Char('0'));
        add(
            column, [i](const R& r) { return QVariant(r.d.spareTexts.value(i)); },
            [i](R& r, const QVariant& v) { r.d.spareTexts[i] = v.toString(); });
        t.widthOf(column, 255);
    }
    text("FADOSZABALY", &Data::taxPolicy, 50);
    flag("FPENZFORGALMIELSZ", &Data::cashAccounting);
    flag("FELEKTRONIKUSADATSZOLG", &Data::electronicInvoice);
    text("FSZSZAMELOTAG", &Data::numberPrefix, 50);
    date("FIDOSZAKKEZDETE", &Data::periodStart);
    date("FIDOSZAKVEGE", &Data::periodEnd);
    date("FSZAMVITELITELJESITES", &Data::accountingFulfilmentDate);
    // Fixed when the document is numbered (the storno's link when the storno is made).
    text("FSZSZAMSZOVEG", &Data::issuedNumber, 100);
    text("FSTORNOSZLASZOVEG", &Data::stornoReferenceNumber, 100);
    flag("FALANYIADOMENTES", &Data::individualExemption);
    flag("FEGYENIVALLALKOZO", &Data::singleEntrepreneur);
    return t;
}

// Checks the header first and then the lines in order, and stops at the first failure, so error
// describes one text at a time. The full table is used, so a document loaded with fewer fields is
// checked on its defaults for the rest.
bool Document::textsFit(QString& error) const
{
    error.clear();
    if (!table().textsFit(*this, error))
        return false;
    for (const DocumentItem& line : d.items)
        if (!DocumentItem::table().textsFit(line, error))
            return false;
    return true;
}

// Keeps the serial number and state as the row holds them, so that later changes to the two live
// fields can still be compared with the stored ones. It has to run after the row has been read.
void Document::rememberStored()
{
    d.storedSerialNumber = d.serialNumber;
    d.storedState = d.state;
}

// Resets the whole document before reading, so nothing of an earlier load, lines included,
// survives. The query must already stand on a row.
void Document::readHeader(const QSqlQuery& query)
{
    // The reset would put the current user in place of the one set on this document; the row's own
    // user goes into the change stamp and does not touch this field.
    const QString user = d.userId;
    *this = Document();
    table().readRow(query, *this);
    d.userId = user;
    d.items.setHeaderId(getId());
    rememberStored();
}

// False leaves a blank document with id -1, so a failed load cannot be mistaken for a new
// document, whose id is 0. With asNew the content of the row is kept but the document counts as
// not yet stored.
bool Document::loadFromDB(int id, bool withItems, bool withTotals, const QSqlDatabase& db, QString& error, bool asNew)
{
    error.clear();
    const QString user = d.userId;
    // Captures user by reference, so the user set before the call survives a failure at any stage.
    // error is left as the failing step set it.
    const auto fail = [this, &user]() {
        *this = Document();
        setId(-1);
        d.userId = user;
        return false;
    };

    Statement select(db, table().selectStatement(table().keyCondition()));
    select.sqlQuery().setNumericalPrecisionPolicy(QSql::LowPrecisionDouble);
    select.bind(QStringLiteral(":AZONOSITO"), id);
    if (!select.exec(error))
        return fail();
    if (!select.next()) {
        error = documentNotFoundText();
        return fail();
    }
    readHeader(select.sqlQuery());
    // The header's result is released before the lines are queried on the same connection.
    select.finish();
    if (withItems && !d.items.loadFromDB(db, error, asNew))
        return fail();
    if (asNew) {
        // Only the id and the stored snapshot are reset here; the serial number, dates and other
        // header fields remain as read, so a caller that wants them fresh has to set them.
        setId(0);
        d.storedSerialNumber = 0;
        d.storedState = NotPayed;
    }
    if (withTotals)
        calculateTotals();
    return true;
}

// Convenience form for callers that hold pointers: a null db becomes an invalid connection, and a
// null error means that the reason is not wanted.
bool Document::loadFromDB(int id, bool withItems, bool withTotals, QSqlDatabase* db, QString* error, bool asNew)
{
    QString text;
    const bool loaded = loadFromDB(id, withItems, withTotals, db ? *db : QSqlDatabase(), text, asNew);
    if (error)
        *error = text;
    return loaded;
}

// Loads headers only, in ascending id order; the lines and totals of these documents are not
// filled. The list is cleared first, so after a failed query it is empty.
bool DocumentList::loadByType(const QSqlDatabase& db, int type, QString& error)
{
    clear();
    error.clear();
    Statement select(db, Document::table().selectStatement(QStringLiteral("WHERE FBIZTIP = :BIZTIP ORDER BY FAZONOSITO")));
    select.sqlQuery().setNumericalPrecisionPolicy(QSql::LowPrecisionDouble);
    select.bind(QStringLiteral(":BIZTIP"), type);
    if (!select.exec(error))
        return false;
    while (select.next()) {
        Document document;
        document.readHeader(select.sqlQuery());
        append(document);
    }
    return true;
}

// Returns the documents in the order of ids, whatever order the database delivers. Ids without a
// row are skipped without an error, so the list can be shorter than ids. If a later chunk fails,
// the result is false but the documents of earlier chunks are still in the list.
bool DocumentList::loadByIds(const QSqlDatabase& db, const QList<int>& ids, bool withItems, bool withTotals, QString& error,
                             Fields fields)
{
    const SqlTable<Document>& table = Document::tableOf(fields);
    clear();
    error.clear();
    reserve(ids.size());
    // Every header starts as a new document does: the user and the line list's VAT snapshot
    // are taken once, not per row.
    const Document blank;
    QList<Document> headers;
    QHash<int, qsizetype> found;   // id -> index in headers
    QHash<int, qsizetype> lastUse; // id -> its last position in the chunk, where it is moved
    // The ids are split so that no statement gets more than maxIdsPerStatement of them: with a
    // limit of 500, 1200 ids would take three rounds. Headers and lines are both read per round.
    for (qsizetype start = 0; start < ids.size(); start += DocumentItemList::maxIdsPerStatement) {
        const QList<int> chunk = ids.mid(start, DocumentItemList::maxIdsPerStatement);
        QSqlQuery select(db);
        if (!execForIds(db, select, table.selectStatement(QStringLiteral("WHERE FAZONOSITO IN")), chunk, QString())) {
            error = Statement::describe(select.lastError(), db);
            return false;
        }
        headers.clear();
        headers.reserve(chunk.size());
        // The indexes refer to headers, which was just emptied, so entries of the previous chunk
        // must go as well.
        found.clear();
        while (select.next()) {
            Document& document = headers.emplaceBack(blank);
            table.readRow(select, document);
            document.d.items.setHeaderId(document.getId());
            document.rememberStored();
            found.insert(document.getId(), headers.size() - 1);
        }
        select.finish();
        QHash<int, DocumentItemList> lines;
        if (withItems && !DocumentItemList::loadForHeaders(db, chunk, lines, error, false, fields))
            return false;
        lastUse.clear();
        // Later positions overwrite earlier ones: for the ids 5, 7, 5 the map holds 2 for id 5 and
        // 1 for id 7. Position 0 is then copied and position 2 moved, so nothing is read after it
        // has been moved away.
        for (qsizetype i = 0; i < chunk.size(); ++i)
            lastUse.insert(chunk.at(i), i);
        for (qsizetype i = 0; i < chunk.size(); ++i) {
            const int id = chunk.at(i);
            const auto header = found.constFind(id);
            if (header == found.constEnd())
                continue;
            Document& read = headers[*header];
            // An id given twice gets a copy until its last place.
            Document& document = lastUse.value(id) == i ? emplaceBack(std::move(read)) : emplaceBack(read);
            if (withItems) {
                const auto list = lines.find(id);
                // Copied or moved by the same rule as the header. A document without an entry
                // keeps its empty list, which already carries the header id.
                if (list != lines.end())
                    document.d.items = lastUse.value(id) == i ? std::move(*list) : *list;
            }
            // Comes after the lines have been put in place, since totals calculated earlier would
            // not include them.
            if (withTotals)
                document.calculateTotals();
        }
    }
    return true;
}

} // namespace TB
