/*
 * Works out the amounts of one document line and stores the line with its remark rows. The
 * discounted price feeds the net amount, the rounded net feeds the VAT, and the gross is their sum
 * in whole cents. Column descriptions built once per load extent drive the SQL, with the full one
 * used for saving. A save tries an update first, inserts when no row was hit, and then replaces
 * the remark rows, which need the line's final id. The statements run on the caller's connection,
 * so a failure halfway is undone only by the caller's transaction.
 */
#include "TB/document/DocumentItem.h"

#include "TB/foundation/DBConnection.h"
#include "TB/foundation/MessageService.h"
#include "TB/foundation/Statement.h"
#include "TB/numbers/DecimalText.h"
#include "TB/numbers/Money.h"

#include <QDateTime>
#include <QDebug>
#include <cmath>

namespace TB {

namespace {
// The change stamp in seconds since the epoch. SQLite hands the time over as text, and turning a
// local time into seconds costs a time-zone lookup; the lines of one save share their hour, so
// the offset is looked up once per hour (and for each value of an hour whose offset changes).
qint64 stampSeconds(const QVariant& value)
{
    if (value.isNull())
        return 0;
    // A driver that delivers a real date-time needs no parsing.
    if (value.metaType().id() != QMetaType::QString)
        return value.toDateTime().toSecsSinceEpoch();
    // "yyyy-MM-ddTHH:mm:ss.zzz" as the driver wrote it; anything else the slow way.
    const QString text = value.toString();
    const QStringView view(text);
    const auto number = [&view](int from, int length) { return view.mid(from, length).toInt(); };
    // 19 characters reach up to the seconds; the milliseconds are read only when the text has at
    // least 23.
    if (text.size() < 19)
        return value.toDateTime().toSecsSinceEpoch();
    const QDate date(number(0, 4), number(5, 2), number(8, 2));
    const QTime time(number(11, 2), number(14, 2), number(17, 2), text.size() >= 23 ? number(20, 3) : 0);
    // A month or day that is not a number reads as 0, which makes the date invalid and sends the
    // text the slow way.
    if (!date.isValid() || !time.isValid())
        return value.toDateTime().toSecsSinceEpoch();
    // The cache is kept per thread, so loads in parallel need no lock. The hour starts at -1,
    // which no time has, so the first call fills it.
    thread_local QDate cachedDate;
    thread_local int cachedHour = -1;
    thread_local int cachedOffset = 0;
    thread_local bool steadyHour = false;
    if (date != cachedDate || time.hour() != cachedHour) {
        cachedDate = date;
        cachedHour = time.hour();
        cachedOffset = QDateTime(date, QTime(cachedHour, 0)).offsetFromUtc();
        // An hour counts as steady when its first and last second have the same offset. In an hour
        // where the clocks change, every value gets its own lookup.
        steadyHour = cachedOffset == QDateTime(date, QTime(cachedHour, 59, 59)).offsetFromUtc();
    }
    // The local time is first read as if it were UTC, then the offset is taken off: 1970-01-01
    // 02:00 at one hour ahead of UTC is 7200 - 3600 = 3600.
    const qint64 universal = QDateTime(date, time, Qt::UTC).toSecsSinceEpoch();
    return universal - (steadyHour ? cachedOffset : QDateTime(date, time).offsetFromUtc());
}
}

// The fields start as clear() leaves them, the rate as a new rate (id -1, 0 %).
DocumentItem::DocumentItem() : KM::TAbstractID<int, QString>(0) {}

// Copies keep the change stamp too, so that lines and documents loaded into lists keep it.
DocumentItem::DocumentItem(const DocumentItem& other) : KM::TAbstractID<int, QString>(other), d(other.d)
{
    value = other.value;
    text = other.text;
}

DocumentItem& DocumentItem::operator=(const DocumentItem& other)
{
    if (this != &other) {
        KM::TAbstractID<int, QString>::operator=(other);
        value = other.value;
        text = other.text;
        d = other.d;
    }
    return *this;
}

DocumentItem::~DocumentItem() = default;

// The id and the text survive because they live in the base class; the rate is the one field
// carried over by hand. The header id returns to 0 and the exchange-rate divisor to 1.
void DocumentItem::clear()
{
    const Vat rate = d.vat;
    d = Data();
    d.vat = rate;
}

bool DocumentItem::takeVatRate(int vatId, QString& error)
{
    Vat rate(vatId, QString(), 0, 0);
    if (rate.loadFromDB(mainDatabase(), error)) {
        d.vat = rate;
        return true;
    }
    qWarning() << "DocumentItem::takeVatRate" << error;
    // A failed load must not leave the previous rate on the line, as its amounts would then be
    // taxed at a rate nobody chose.
    d.vat = Vat();
    return false;
}

namespace {
// What is left of a price after the discount, in percent, as the exact decimal: 100 - 33.33 is
// 66.67, where the doubles may leave a trace in the 15th digit.
double remainingPercent(double discountPercent) { return roundTo(shortestDecimals(discountPercent), 100.0 - discountPercent); }

int priceDecimals(double price) { return keptDecimals(price, maxQuantityDecimals); }
} // namespace

// A discount of 0 returns the price exactly as entered, without rounding, and so does one that is
// not finite. Otherwise the last argument of roundedProduct moves the decimal point two places for
// the percentage: 100 less 10 % is 100 * 90 / 100 = 90.
double DocumentItem::discountedPrice(double price, double discountPercent)
{
    if (discountPercent == 0.0 || !std::isfinite(discountPercent))
        return price;
    const double remaining = remainingPercent(discountPercent);
    return roundedProduct(price, remaining, priceDecimals(price * remaining / 100.0), 2);
}

// Reverses discountedPrice and the multiplication by the quantity: a total of 900 for 10 pieces at
// 10 % discount gives 900 / 10 / 90 * 100 = 100. Callers have to rule out a zero quantity and a
// full discount.
double DocumentItem::priceForTotal(double total, double quantity, double discountPercent)
{
    const double remaining = remainingPercent(discountPercent);
    return roundedQuotient(total, quantity, remaining, priceDecimals(total / quantity / remaining * 100.0), 2);
}

double DocumentItem::priceFromMaster(double masterPrice) const
{
    // With a divisor of 1 the master price is passed on unrounded.
    const double divisor = effectiveExchangeRateDivisor();
    if (divisor == 1.0)
        return masterPrice;
    return roundedQuotient(masterPrice, divisor, 1.0, priceDecimals(masterPrice / divisor));
}

// The price with VAT is not rounded here, and the line amounts do not use it: netAmount starts
// from the price without VAT.
double DocumentItem::unitPrice(bool withVat) const
{
    double p = discountedPrice(d.price, d.discountPercent);
    if (withVat)
        p += (d.vat.percentage() / 100.0) * p;
    return p;
}

double DocumentItem::netAmount() const { return roundedProduct(unitPrice(false), d.quantity, 2); }

// Taken from the rounded net, not from the price. At a price of 100 with 10 % discount, 3 pieces
// and 27 % VAT, the net is 270.00 and the VAT 72.90.
double DocumentItem::vatAmount() const { return roundedProduct(d.vat.percentage(), netAmount(), 2, 2); }

// Added as integers, 27000 + 7290 = 34290 cents, so the gross always equals the two parts as
// shown.
double DocumentItem::grossAmount() const { return fromCents(netCents() + vatCents()); }

qint64 DocumentItem::netCents() const { return toCents(netAmount()); }

qint64 DocumentItem::vatCents() const { return toCents(vatAmount()); }

double DocumentItem::effectiveExchangeRateDivisor() const
{
    const double divisor = d.exchangeRateDivisor;
    return std::isfinite(divisor) && divisor > 0 ? divisor : 1.0;
}

const SqlTable<DocumentItem>& DocumentItem::table() { return tableOf(DocumentFields::All); }

const SqlTable<DocumentItem>& DocumentItem::tableOf(DocumentFields fields)
{
    // Built on first use and kept for the life of the program, since the descriptions do not
    // depend on any line.
    static const SqlTable<DocumentItem> all = describeTable(DocumentFields::All);
    static const SqlTable<DocumentItem> listed = describeTable(DocumentFields::Listed);
    static const SqlTable<DocumentItem> amounts = describeTable(DocumentFields::Amounts);
    return fields == DocumentFields::Listed ? listed : fields == DocumentFields::Amounts ? amounts : all;
}

SqlTable<DocumentItem> DocumentItem::describeTable(DocumentFields fields)
{
    using R = DocumentItem;
    // All reads every column, Listed drops those behind listedOnly, and Amounts drops the texts as
    // well. A column that netAmount or vatAmount depends on must stay outside both conditions, or
    // bulk loads would compute with a new record's zeros.
    const bool listedOnly = fields != DocumentFields::All;
    const bool texts = fields != DocumentFields::Amounts;
    SqlTable<R> t(QStringLiteral("TBIZONYLATTETEL"));
    t.generatedKey(QStringLiteral("FAZONOSITO"), &R::getId, &R::setId)
        .column(QStringLiteral("FBIZONYLATFEJ"), &R::headerId, &R::setHeaderId);
    if (texts)
        t.column(QStringLiteral("FTETELKOD"), &R::itemCode, &R::setItemCode);
    if (!listedOnly)
        t.column(QStringLiteral("FITJSZ"), &R::statisticalCode, &R::setStatisticalCode);
    if (texts)
        t.column(QStringLiteral("FNEV"), &R::getName, &R::setName);
    t.column(QStringLiteral("FMENNY"), &R::quantity, &R::setQuantity);
    if (texts)
        t.column(QStringLiteral("FEGYSEG"), &R::unit, &R::setUnit);
    // The rate's id and exemption case too: the case the line was saved with decides the VAT-rate
    // group its amounts are summed in, whatever the rate of that id says today.
    t.column(QStringLiteral("FEGYSEGAR"), &R::price, &R::setPrice)
        .column(
            QStringLiteral("FAFA"), [](const R& r) { return QVariant(r.d.vat.percentage()); },
            [](R& r, const QVariant& v) { r.d.vat.setPercentage(v.toDouble()); })
        .column(
            QStringLiteral("FAFAAZON"), [](const R& r) { return QVariant(r.d.vat.getId()); },
            [](R& r, const QVariant& v) { r.d.vat.setId(v.toInt()); })
        .column(
            QStringLiteral("FAFAMENTESSEG"), [](const R& r) { return QVariant(r.d.vat.exemption()); },
            [](R& r, const QVariant& v) { r.d.vat.setExemption(v.toInt()); });
    // The rate's name wherever lines are shown: an exempt line is shown by it.
    if (texts)
        t.column(
            QStringLiteral("FAFANEV"), [](const R& r) { return QVariant(r.d.vat.getName()); },
            [](R& r, const QVariant& v) { r.d.vat.setName(v.toString()); });
    if (!listedOnly)
        t.column(QStringLiteral("FANYAGMOZGAS"), &R::materialMovement, &R::setMaterialMovement)
            .column(QStringLiteral("FVISSZAVET"), &R::takeBack, &R::setTakeBack);
    t.column(QStringLiteral("FKEDVEZMENY"), &R::discountPercent, &R::setDiscountPercent);
    if (!listedOnly)
        // The stamps are written with every save and loaded into the change stamp of the base.
        t.column(
             QStringLiteral("FIDO"), [](const R&) { return QVariant(currentDateTime()); },
             [](R& r, const QVariant& v) { r.setValue(stampSeconds(v)); })
            .column(QStringLiteral("FUSER"), SqlTable<R>::Read(),
                    [](R& r, const QVariant& v) { r.setText(v.toString().toStdString()); })
            .flag(QStringLiteral("FKOZVSZOLGALTATAS"), &R::intermediatedService, &R::setIntermediatedService);
    return t.widths({{"FTETELKOD", 50}, {"FITJSZ", 50}, {"FNEV", 500}, {"FEGYSEG", 50}, {"FAFANEV", 100}});
}

void DocumentItem::bindValues(Statement& statement, bool withId, const QString& user) const
{
    table().bindRecord(statement, *this, user, withId);
    statement.bind(QStringLiteral(":USER"), user);
}

// Needs no flag for new lines: an id without a row simply leaves the update with nothing affected.
// The remark rows are deleted and written again on every save, so shortened or reordered remarks
// leave nothing behind.
bool DocumentItem::saveToDB(const QSqlDatabase& db, const QString& user, QString& error)
{
    error.clear();
    int rows = 0;
    {
        Statement update(db, table().updateStatement());
        bindValues(update, true, user);
        if (!update.exec(error))
            return false;
        rows = update.rowsAffected();
    }
    // A negative count, which Qt gives when the number is not known, leads to an insert too.
    if (rows <= 0) {
        const DatabaseKind* kind = DatabaseKind::of(db.driverName());
        Statement insert(db, table().insertStatement(kind));
        if (!insertRow(insert, kind, user, error))
            return false;
    }
    return deleteRemarksFromDB(db, error) && saveRemarksToDB(db, user, error);
}

bool DocumentItem::insertRow(Statement& insert, const DatabaseKind* kind, const QString& user, QString& error)
{
    bindValues(insert, false, user);
    if (!insert.exec(error))
        return false;
    const QVariant id = kind ? kind->newId(insert.sqlQuery()) : QVariant();
    // The row has been written at this point, but without its id the remarks could not be
    // attached. The emptied error text tells this case from a failed statement.
    if (!id.isValid() || id.isNull()) {
        error.clear();
        return false;
    }
    setId(id.toInt());
    return true;
}

bool DocumentItem::deleteFromDB(const QSqlDatabase& db, QString& error)
{
    // When the remark rows cannot be deleted the line's row stays, so no remark is left without
    // its line.
    if (!deleteRemarksFromDB(db, error))
        return false;
    Statement remove(db, QStringLiteral("DELETE FROM TBIZONYLATTETEL WHERE FAZONOSITO = :AZONOSITO"));
    remove.bind(QStringLiteral(":AZONOSITO"), getId());
    return remove.exec(error);
}

bool DocumentItem::loadRemarksFromDB(const QSqlDatabase& db, QString& error)
{
    error.clear();
    // Emptied before the query, so a failed load leaves no remarks rather than those read earlier.
    d.remarkLines.clear();
    // The key keeps the order in which the lines were written.
    Statement select(db, QStringLiteral("SELECT FSOR FROM TBIZTETELMEGJEGYZ WHERE FBIZONYLATTETEL = :BIZONYLATTETEL"
                                        " ORDER BY FAZONOSITO"));
    select.bind(QStringLiteral(":BIZONYLATTETEL"), getId());
    if (!select.exec(error))
        return false;
    while (select.next())
        d.remarkLines.append(select.value(0).toString());
    return true;
}

// Joins all entries and trims the result, so {"", "  "} has no remarks while {"", "x"} has, and
// then both entries are stored.
bool DocumentItem::hasRemarks() const { return !d.remarkLines.join(QString()).trimmed().isEmpty(); }

bool DocumentItem::saveRemarksToDB(const QSqlDatabase& db, const QString& user, QString& error)
{
    error.clear();
    if (!hasRemarks())
        return true;
    Statement insert(db, remarkInsertStatement());
    return insertRemarks(insert, user, error);
}

QString DocumentItem::remarkInsertStatement()
{
    return QStringLiteral("INSERT INTO TBIZTETELMEGJEGYZ (FBIZONYLATTETEL, FSOR, FIDO, FUSER)"
                          " VALUES (:BIZONYLATTETEL, :SOR, :IDO, :USERID)");
}

bool DocumentItem::insertRemarks(Statement& insert, const QString& user, QString& error) const
{
    if (!hasRemarks())
        return true;
    // The rows go in one by one in list order, which loadRemarksFromDB later restores by sorting
    // on the key. Every placeholder is bound again for each row, so one prepared statement serves
    // many lines.
    for (const QString& line : d.remarkLines) {
        insert.bind(QStringLiteral(":BIZONYLATTETEL"), getId())
            .bind(QStringLiteral(":SOR"), line)
            .bind(QStringLiteral(":IDO"), currentDateTime())
            .bind(QStringLiteral(":USERID"), user);
        if (!insert.exec(error))
            return false;
    }
    return true;
}

bool DocumentItem::deleteRemarksFromDB(const QSqlDatabase& db, QString& error)
{
    error.clear();
    Statement remove(db, QStringLiteral("DELETE FROM TBIZTETELMEGJEGYZ WHERE FBIZONYLATTETEL = :BIZONYLATTETEL"));
    remove.bind(QStringLiteral(":BIZONYLATTETEL"), getId());
    return remove.exec(error);
}

} // namespace TB
