#pragma once

#include "KM/TAbstractID.h"
#include "TB/foundation/SqlTable.h"
#include "TB/masterdata/Vat.h"
#include "TB/numbers/TypedNumber.h"

#include <QSqlDatabase>
#include <QString>
#include <QStringList>

namespace TB {

class Statement;
struct DatabaseKind;

// How much of stored documents a bulk load reads: everything; what lists and their exports show
// (numbers, dates, customer name, payment, currency, format, kind, state, storno, copies; lines
// with item code, name, unit, amounts and remarks); or what the shown amounts need (the format,
// the currency and the exchange rate; lines with quantity, price, VAT rate and discount). Fields
// not read keep a new record's values.
enum class DocumentFields { All, Listed, Amounts };

// One line of a document: what was sold, how much, at what price and VAT rate, with its remark
// lines. Every money amount of a document starts here (netAmount, vatAmount); totals, grid,
// printing and the invoice data add up these rounded line amounts. The id is the row's key
// (0 or -1 for a line not stored), the name the line text.
class DocumentItem : public KM::TAbstractID<int, QString>
{
public:
    // The largest quantity, unit price or amount a line may carry either way.
    static constexpr double maxAmount = NumberRules::maxLineAmount;
    // The characters a remark line's row holds.
    static constexpr int remarkWidth = 1000;

    DocumentItem();
    DocumentItem(const DocumentItem& other);
    DocumentItem& operator=(const DocumentItem& other);
    ~DocumentItem() override;

    int headerId() const { return d.headerId; }
    void setHeaderId(int value) { d.headerId = value; }
    QString itemCode() const { return d.itemCode; }
    void setItemCode(const QString& value) { d.itemCode = value; }
    QString statisticalCode() const { return d.statisticalCode; }
    void setStatisticalCode(const QString& value) { d.statisticalCode = value; }
    // The VAT treatment the line was saved with (the rate's id, name, percentage and exemption
    // case), read back as stored: a later change of the rate reaches only lines saved after it.
    const Vat& vat() const { return d.vat; }
    Vat& vat() { return d.vat; }
    void setVat(const Vat& value) { d.vat = value; }
    double quantity() const { return d.quantity; }
    void setQuantity(double value) { d.quantity = value; }
    double discountPercent() const { return d.discountPercent; }
    void setDiscountPercent(double value) { d.discountPercent = value; }
    QString unit() const { return d.unit; }
    void setUnit(const QString& value) { d.unit = value; }
    const QStringList& remarkLines() const { return d.remarkLines; }
    QStringList& remarkLines() { return d.remarkLines; }
    void setRemarkLines(const QStringList& value) { d.remarkLines = value; }
    int materialMovement() const { return d.materialMovement; }
    void setMaterialMovement(int value) { d.materialMovement = value; }
    double takeBack() const { return d.takeBack; }
    void setTakeBack(double value) { d.takeBack = value; }
    double exchangeRateDivisor() const { return d.exchangeRateDivisor; }
    void setExchangeRateDivisor(double value) { d.exchangeRateDivisor = value; }
    QString currency() const { return d.currency; }
    void setCurrency(const QString& value) { d.currency = value; }
    bool intermediatedService() const { return d.intermediatedService; }
    void setIntermediatedService(bool value) { d.intermediatedService = value; }
    double price() const { return d.price; }
    void setPrice(double value) { d.price = value; }

    // Empties the line but keeps its id, text and VAT rate.
    void clear();

    // Fills the line from an article of the item master (a TB::Trunk): storage code, statistical
    // code, name, unit, intermediated-service flag, the default sales price divided by the
    // exchange-rate divisor, and the article's VAT rate read from the main database. Quantity,
    // discount and remark lines stay. False with the reason when the rate cannot be read: the
    // line then carries no rate, never the rate of the line it was before.
    template <typename Article>
    bool setFromTrunk(const Article& article, QString& error)
    {
        setItemCode(article.getId());
        d.fromItemMaster = true;
        setStatisticalCode(article.statisticalCode());
        setName(article.getName());
        setPrice(priceFromMaster(article.salesPrice()));
        setUnit(article.unit());
        setIntermediatedService(article.isIntermediatedService());
        return takeVatRate(article.vatRate(), error);
    }
    // Takes the stored VAT rate of the id (with its exemption code); see setFromTrunk.
    bool takeVatRate(int vatId, QString& error);
    // Whether the item code was taken from an article of the item master since the line was
    // made or read (not stored): a save refuses such a line once the article is gone. Any other
    // code may be a text of the line's own.
    bool isFromItemMaster() const { return d.fromItemMaster; }
    void setFromItemMaster(bool value) { d.fromItemMaster = value; }

    // The unit price after the discount (discountedPrice), with or without VAT.
    double unitPrice(bool withVat) const;
    // Net: the discounted unit price times the quantity, rounded to 2 decimals. VAT: the rate of
    // the rounded net, rounded to 2 decimals. Gross: their sum. Each is worked out on the
    // decimals the numbers stand for (roundedProduct), as every output writes them.
    double netAmount() const;
    double vatAmount() const;
    double grossAmount() const;
    // The same in whole cents, for sums that must not drift.
    qint64 netCents() const;
    qint64 vatCents() const;

    // The price taken from the item master is divided by this; 0, a negative or a non-finite
    // divisor counts as 1.
    double effectiveExchangeRateDivisor() const;
    // An item master's price in the line's currency: divided by the divisor (400130.10 over
    // 385.50 is 1037.9509727626).
    double priceFromMaster(double masterPrice) const;

    // The prices the program works out are rounded once, when they are made, to the decimals a
    // price keeps (keptDecimals of a price field), so that what is stored is what every output
    // writes and what the price's field takes again. The unit price after a discount:
    // 1234567.845 less 33.33 % is 823086.3822615.
    static double discountedPrice(double price, double discountPercent);
    // The unit price whose line, of the quantity and the discount, comes to the total (before the
    // total is rounded to cents): 50 000 over 11 is 4545.4545454545. Not finite when the quantity
    // is 0 or the discount is 100 %.
    static double priceForTotal(double total, double quantity, double discountPercent);

    // Stores the line (update of its row, or a new row when it has none) and rewrites its
    // remark rows. Runs in the caller's transaction.
    bool saveToDB(const QSqlDatabase& db, const QString& user, QString& error);
    // Deletes the line's remark rows, then its row.
    bool deleteFromDB(const QSqlDatabase& db, QString& error);
    void bindValues(Statement& statement, bool withId, const QString& user) const;
    // Writes the line as a new row through a prepared insert of table() (a caller saving many
    // lines prepares it once) and takes the row's id; false with an empty text when the
    // database gave none.
    bool insertRow(Statement& insert, const DatabaseKind* kind, const QString& user, QString& error);
    bool loadRemarksFromDB(const QSqlDatabase& db, QString& error);
    // Nothing is written when the remark lines hold only blanks; otherwise every entry is one
    // row, blank entries included.
    bool saveRemarksToDB(const QSqlDatabase& db, const QString& user, QString& error);
    bool deleteRemarksFromDB(const QSqlDatabase& db, QString& error);
    bool hasRemarks() const;
    // Writes the remark rows through a prepared "INSERT" of remarkInsertStatement, which a
    // caller saving many lines prepares once.
    bool insertRemarks(Statement& insert, const QString& user, QString& error) const;
    static QString remarkInsertStatement();

    static const SqlTable<DocumentItem>& table();
    // The columns a bulk load of the given extent reads (table() for All).
    static const SqlTable<DocumentItem>& tableOf(DocumentFields fields);

private:
    static SqlTable<DocumentItem> describeTable(DocumentFields fields);
    struct Data
    {
        int headerId = 0;
        QString itemCode;
        QString statisticalCode;
        Vat vat;
        double quantity = 0;
        double discountPercent = 0;
        QString unit;
        QStringList remarkLines;
        int materialMovement = 0;
        double takeBack = 0;
        double exchangeRateDivisor = 1.0;
        QString currency;
        bool intermediatedService = false;
        double price = 0;
        bool fromItemMaster = false;
    };
    Data d;
};

} // namespace TB
