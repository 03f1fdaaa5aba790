/*
 * Presents the lines of a document as a flat, editable Qt table and writes edits back into the
 * caller's list. setData changes a copy of the line and stores it once every check has passed;
 * text it cannot take is kept per cell as a refusal, which data() then shows in place of the
 * line's value. Refusals and the set of typed rows are keyed by row number, so whatever removes a
 * line has to renumber both. After a stored edit the model is reset and, where amounts may have
 * changed, refreshTotals is emitted. A failed validateItems switches on the marking of incomplete
 * cells, which lasts until a later validation passes.
 */
#include "TB/editor/DocumentItemListTableModel.h"

#include "TB/document/DocumentItemList.h"
#include "TB/editor/DocumentEditing.h"
#include "TB/foundation/MessageService.h"
#include "TB/items/Trunk.h"
#include "TB/listframework/Numbers.h"
#include "TB/shell/User.h"

#include <QCoreApplication>
#include <QDebug>
#include <cmath>

namespace TB {

// With QtInfoMsg as the threshold, the qCDebug trace in setData stays silent until debug output is
// enabled for this category.
Q_LOGGING_CATEGORY(itemEditorTableLog, "DocumentItemEditorTable", QtInfoMsg)

namespace {
// Captions and the Yes/No texts are looked up in the DocumentItemList context, this model's
// messages in its own. The QT_TRANSLATE_NOOP around a text has to name the same context as the
// function that gets it, or the translation is not found.
QString trList(const char* text) { return QCoreApplication::translate("DocumentItemList", text); }

QString trModel(const char* text) { return QCoreApplication::translate("TB::DocumentItemListTableModel", text); }

// The absolute value is compared because a line that takes an amount off carries a negative
// quantity. The limit itself still fits; NaN and infinity do not.
bool fits(double value) { return std::isfinite(value) && std::fabs(value) <= DocumentItemListTableModel::maxAmount; }

// A quantity or price with the decimals it carries (at least two, at most as many as it can be
// typed with), so that 0,123456789 does not show as 0,12.
QString carriedText(double value) { return decimalText(value, 2, maxQuantityDecimals, NumberStyle::Shown); }
}

// Edits go straight into the list passed in. It may be null: the table then has no rows and the
// methods that would change lines do nothing.
DocumentItemListTableModel::DocumentItemListTableModel(DocumentItemList* items, DBConnection* connection, bool editable)
    : AbstractListTableModel(connection), items(items), editable(editable)
{
}

QColor DocumentItemListTableModel::markColor()
{
    static const QColor color(QStringLiteral("#cf6f6f"));
    return color;
}

// A flat table has no children, so a valid parent gets 0 here and in columnCount, as Qt expects of
// table models.
int DocumentItemListTableModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() || !items ? 0 : items->size();
}

int DocumentItemListTableModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : ColumnCount; }

QVariant DocumentItemListTableModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid())
        return QVariant();
    if (!items || index.row() >= items->size() || index.column() >= ColumnCount)
        return QString();
    const DocumentItem& item = items->at(index.row());
    // The price after the line's discount, while price() is the one before it. With a price of 200
    // and a discount of 25 the UnitPrice column shows 150 and NetItemPrice shows 200.
    const double discounted = item.unitPrice(false);
    // The refusal is looked up once for all roles, so a cell's text, tooltip and colour tell of
    // the same refused input.
    const auto refused = refusals.constFind({index.row(), index.column()});
    const bool holds = refused != refusals.cend();
    switch (role) {
    case TypedTextRole:
        return holds ? QVariant(refused->typed) : QVariant();
    case Qt::ToolTipRole:
        return holds ? QVariant(refused->sentence) : QVariant();
    case Qt::DisplayRole:
        // What was typed and not taken stays in sight, as it was typed.
        if (holds)
            return refused->typed;
        // Without a refusal, display and edit share the column switch: edit gets the raw number,
        // display the formatted text. EditRole keeps giving the line's real value while a refusal
        // is held; what was typed comes through TypedTextRole.
        [[fallthrough]];
    case Qt::EditRole: {
        const bool edit = role == Qt::EditRole;
        switch (index.column()) {
        case ItemCode:
            return item.itemCode();
        case CustomsCode:
            return item.statisticalCode();
        case Name:
            return item.getName();
        case Amount:
            if (edit)
                return item.quantity();
            // The unit is added for display alone; an editor gets the bare number and can read the
            // unit through UnitRole.
            return carriedText(item.quantity()) + QLatin1Char(' ') + item.unit();
        case UnitPrice:
            return edit ? QVariant(discounted) : QVariant(carriedText(discounted));
        case Preference:
            return edit ? QVariant(item.discountPercent()) : QVariant(percentText(item.discountPercent()));
        case NetItemPrice:
            return edit ? QVariant(item.price()) : QVariant(carriedText(item.price()));
        case VatColumn:
            return item.vat().shownRate();
        case ItemTotal:
            return edit ? QVariant(item.netAmount()) : QVariant(moneyText(item.netAmount()));
        case MediatedService:
            return item.intermediatedService() ? trList(QT_TRANSLATE_NOOP("DocumentItemList", "Yes"))
                                               : trList(QT_TRANSLATE_NOOP("DocumentItemList", "No"));
        }
        return QVariant();
    }
    // Unit and currency belong to the whole line, so these two roles answer the same in every
    // column.
    case UnitRole:
        return item.unit();
    case CurrencyRole:
        return item.currency();
    case Qt::BackgroundRole: {
        // A refused cell is coloured whether or not the lines have been validated; the other marks
        // wait for a failed validateItems.
        if (holds)
            return markColor();
        if (!markInvalid)
            return QVariant();
        bool marked = false;
        switch (index.column()) {
        case Name:
            marked = item.getName().isEmpty();
            break;
        case Amount:
            marked = item.quantity() == 0;
            break;
        case UnitPrice:
        case NetItemPrice:
            // Both price columns look at the price before the discount. A line discounted by 100
            // percent shows a unit price of 0 and is still not marked, while a line without a
            // price is marked in both columns.
            marked = item.price() == 0;
            break;
        case Preference:
            marked = item.discountPercent() < 0 || item.discountPercent() > 100;
            break;
        }
        return marked ? QVariant(markColor()) : QVariant();
    }
    case Qt::CheckStateRole:
        if (index.column() == MediatedService)
            return item.intermediatedService() ? Qt::Checked : Qt::Unchecked;
        return QVariant();
    }
    return QVariant();
}

// The captions also name the columns inside the refusal sentences built by setData and numberRule,
// so renaming one here changes those sentences too.
QVariant DocumentItemListTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section >= ColumnCount)
        return AbstractListTableModel::headerData(section, orientation, role);
    // Indexed by the column number, so the order has to follow the column enumeration. A column
    // added there without a caption here would leave a null pointer at the end of the array.
    static const char* const captions[ColumnCount] = {
        QT_TRANSLATE_NOOP("DocumentItemList", "Item code"),      QT_TRANSLATE_NOOP("DocumentItemList", "Customs code"),
        QT_TRANSLATE_NOOP("DocumentItemList", "Name"),           QT_TRANSLATE_NOOP("DocumentItemList", "Amount"),
        QT_TRANSLATE_NOOP("DocumentItemList", "Unit price"),     QT_TRANSLATE_NOOP("DocumentItemList", "Preference"),
        QT_TRANSLATE_NOOP("DocumentItemList", "Net item price"), QT_TRANSLATE_NOOP("DocumentItemList", "VAT"),
        QT_TRANSLATE_NOOP("DocumentItemList", "Item total"),     QT_TRANSLATE_NOOP("DocumentItemList", "Mediated service")};
    return trList(captions[section]);
}

// The user's right is asked on every call, so a change of it takes effect without rebuilding the
// model. The VAT column stays read-only even in an editable table, and setData has no case for it.
Qt::ItemFlags DocumentItemListTableModel::flags(const QModelIndex& index) const
{
    // Cells are never selectable: a click only makes a cell current, which opens its editor.
    if (!editable || index.column() == VatColumn || !currentUser.hasRight(User::RIGHT_DOCUMENTS))
        return Qt::ItemIsEnabled;
    if (index.column() == MediatedService)
        return Qt::ItemIsEnabled | Qt::ItemIsUserCheckable;
    return Qt::ItemIsEnabled | Qt::ItemIsEditable;
}

// The total is checked besides its factors, because a quantity and a price that both fit can still
// multiply to more than maxAmount. The sum here is worked out without rounding, from price,
// discount and quantity.
bool DocumentItemListTableModel::fitsAmounts(const DocumentItem& item) const
{
    const double discount = item.discountPercent();
    return fits(item.quantity()) && fits(item.price()) && std::isfinite(discount) && discount >= 0 && discount <= 100 &&
           fits(item.price() * (1.0 - discount / 100.0) * item.quantity());
}

// Returns true when the line was written back, even if its values came out the same, and false
// when the line is left as it was. All the work is done on a copy, so each early return leaves the
// document unchanged.
bool DocumentItemListTableModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (!index.isValid() || !items || index.row() >= items->size() || index.column() >= ColumnCount)
        return false;
    qCDebug(itemEditorTableLog) << "setData" << role << value;
    DocumentItem item = items->at(index.row());
    // edited leads to itemEdited; totals leads to the limit check at the end of the edit branch
    // and to refreshTotals. A new column case has to set totals when it touches quantity, price or
    // discount.
    bool edited = false;
    bool totals = false;
    if (role == Qt::EditRole) {
        // A text is read as it is typed, with a decimal comma or point; one that is no number, or
        // that the line cannot take, changes nothing and is held as refused, saying why.
        bool number = false;
        double v = 0;
        const NumberRule rule = numberRule(index.column());
        // Text is read as a number just in the columns numberRule has a rule for. Names and codes
        // also arrive as strings but have no rule, so they go on unread to their own case.
        const bool typed = value.typeId() == QMetaType::QString && !rule.field.isEmpty();
        const QString text = typed ? value.toString() : QString();
        if (typed) {
            const TypedNumber read = readTypedNumber(text, rule, true);
            if (!read.isNumber())
                return refuse(index, text, read.refusal);
            number = true;
            v = read.value;
        } else {
            v = value.toDouble(&number);
        }
        // Infinity and NaN convert "successfully"; no line may carry them.
        number = number && std::isfinite(v);
        // A number given by the program rather than typed is only not taken.
        const auto notTaken = [&](const QString& sentence) { return typed ? refuse(index, text, sentence) : false; };
        // Gives the refusal sentences the column names as the user sees them in the header.
        const auto caption = [this](int column) { return headerData(column, Qt::Horizontal).toString(); };
        switch (index.column()) {
        case ItemCode: {
            // Storage codes are stored upper-case.
            const QString code = value.toString().trimmed().toUpper();
            // Clearing the code cell does not clear the line's code: the line stays as it is,
            // though itemEdited is still emitted.
            if (!code.isEmpty()) {
                if (loadItemDetails(code, item)) {
                    // From here on setLineCurrency leaves the line alone, so it does not write
                    // over the currency of a line filled from an article.
                    itemLoaded = true;
                } else if (code != item.itemCode()) {
                    // What was typed into the line stays; the code is the line's own, as in the
                    // line editor.
                    item.setItemCode(code);
                    // A code without a readable article unties the line from the item master.
                    // Typing the code the line already has does not get here, so a failed lookup
                    // of that one changes nothing.
                    item.setFromItemMaster(false);
                }
                // The line's price came (or went) with the article: the totals follow at once.
                totals = true;
            }
            edited = true;
            break;
        }
        case CustomsCode:
            item.setStatisticalCode(value.toString());
            edited = true;
            break;
        case Name:
            item.setName(value.toString());
            edited = true;
            break;
        case Amount:
            if (!number || v == 0)
                return false;
            item.setQuantity(v);
            edited = totals = true;
            break;
        case UnitPrice: {
            if (!number)
                return false;
            const double price = item.price();
            if (price == 0) {
                // Without a net unit price there is no discount to work out: the price typed is
                // the price itself.
                if (v != 0) {
                    // The discount is not touched here, so one the line already has will apply to
                    // the price just typed.
                    item.setPrice(v);
                    totals = true;
                }
            } else if (v != item.unitPrice(false)) {
                // The price it already has leaves the discount as it is; another one is reached
                // by a discount of the line, which takes two decimals.
                if (v > price)
                    return notTaken(trModel(QT_TRANSLATE_NOOP("TB::DocumentItemListTableModel",
                                                              "%1: at most the line's %2 (%3) can be typed, as %1 is the "
                                                              "price after the line's discount. For a higher price, raise "
                                                              "%2 first."))
                                        .arg(caption(UnitPrice), caption(NetItemPrice), carriedText(price)));
                // A typed unit price becomes a discount on the unchanged net price. With a price
                // of 200, typing 150 gives (1 - 0.75) * 100 = 25. With a price of 3, typing 1
                // gives 66.666..., rounded to 66.67.
                const double discount = roundTo(2, (1.0 - v / price) * 100.0);
                // The rounded discount is worked back into a price, and a result other than the
                // typed one is refused. 66.67 percent off 3 leaves 0.9999 and not 1; storing that
                // discount would silently change what the user typed.
                if (DocumentItem::discountedPrice(price, discount) != v)
                    return notTaken(trModel(QT_TRANSLATE_NOOP("TB::DocumentItemListTableModel",
                                                              "%1: %2 cannot be reached from the line's %3 (%4) with a "
                                                              "discount of at most two decimals. Type the discount into %5 "
                                                              "instead."))
                                        .arg(caption(UnitPrice), text.trimmed(), caption(NetItemPrice), carriedText(price),
                                             caption(Preference)));
                item.setDiscountPercent(discount);
                totals = true;
            }
            edited = true;
            break;
        }
        case Preference:
            if (!number || v < 0 || v > 100)
                return false;
            item.setDiscountPercent(v);
            edited = totals = true;
            break;
        case NetItemPrice:
            if (!number)
                return false;
            // The discount stays, so the discounted unit price and the total both move with the
            // new price.
            item.setPrice(v);
            edited = totals = true;
            break;
        case ItemTotal: {
            if (!number)
                return false;
            // No unit price gives that total without a quantity or with the whole price discounted.
            const double remaining = 1.0 - item.discountPercent() / 100.0;
            if (item.quantity() == 0 || remaining == 0)
                return notTaken(trModel(QT_TRANSLATE_NOOP("TB::DocumentItemListTableModel", "%1: set the line's %2 first."))
                                    .arg(caption(ItemTotal), caption(item.quantity() == 0 ? Amount : Preference)));
            // The total it already has leaves the price as it is.
            if (v != item.netAmount()) {
                // Works back from total to price before discount: a total of 300 for a quantity of
                // 4 at 25 percent discount needs 300 / (4 * 0.75) = 100. The check below compares
                // exactly, but only for amounts within the limit; larger ones fall through to the
                // limit check after the switch, whose sentence fits them better.
                item.setPrice(DocumentItem::priceForTotal(v, item.quantity(), item.discountPercent()));
                // A price keeps ten decimals: a total that no such price reaches over a large
                // quantity is not taken as another.
                if (fitsAmounts(item) && item.netAmount() != v)
                    return notTaken(trModel(QT_TRANSLATE_NOOP("TB::DocumentItemListTableModel",
                                                              "%1: %2 cannot be reached with the line's %3 (%4) and a unit "
                                                              "price of at most ten decimals. Type the unit price into %5 "
                                                              "instead."))
                                        .arg(caption(ItemTotal), text.trimmed(), caption(Amount), carriedText(item.quantity()),
                                             caption(NetItemPrice)));
            }
            edited = totals = true;
            break;
        }
        default:
            return false;
        }
        // One check for all columns, made after the change because any of quantity, price,
        // discount or a loaded article can push the product over the limit. The item is still the
        // copy, so a refusal here discards the change.
        if (totals && !fitsAmounts(item))
            return notTaken(trModel(QT_TRANSLATE_NOOP("TB::DocumentItemListTableModel",
                                                      "%1: the line's amounts would go beyond %2, the most the tax "
                                                      "authority's invoice data takes."))
                                .arg(caption(index.column()), moneyText(maxAmount)));
        // A taken text replaces the refused one in this cell. Refusals in other cells of the line
        // stay until they are typed again or forgotten.
        if (typed)
            forgetRefusal(index);
    } else if (role == Qt::CheckStateRole && index.column() == MediatedService) {
        // Qt hands over a check state: Qt::Unchecked is 0 and reads as false, Qt::Checked reads as
        // true. Neither itemEdited nor refreshTotals follows, as the amounts do not depend on it.
        item.setIntermediatedService(value.toBool());
    } else if (role == StorageCodeLoadRole && index.column() == ItemCode) {
        // An article that cannot be read leaves the line as it was.
        loadItemDetails(value.toString().trimmed().toUpper(), item);
        totals = true;
    } else {
        return false;
    }
    // Emitted while the index is still valid, as refresh() below resets the model. The copy is not
    // stored yet, so a directly connected slot that reads the line finds its former values.
    if (edited)
        emit itemEdited(index);
    // Compared before the line is overwritten. A row whose visible content changed is remembered
    // as typed, which keeps removeEmptyLines from dropping it; entering the same value again does
    // not count.
    if (DocumentEditing::lineState(item) != DocumentEditing::lineState(items->at(index.row())))
        typedRows.insert(index.row());
    (*items)[index.row()] = item;
    // One edit can change several cells, as an article fills the whole line, so the views read
    // everything anew. Indexes taken before this call must not be used afterwards.
    refresh();
    // Comes after the line is stored, so that a listener adding up the list gets the new amounts.
    if (totals)
        emit refreshTotals();
    return true;
}

// Returns false so that setData can end with it directly. The line is not changed, but dataChanged
// is needed for the cell to show the typed text, the colour and the tooltip.
bool DocumentItemListTableModel::refuse(const QModelIndex& index, const QString& typed, const QString& sentence)
{
    refuseCell(index, typed, sentence);
    emit dataChanged(index, index);
    return false;
}

// The caption given to a rule is the name its refusal sentences use for the column. Quantity and
// total get a minimum of 0 on top of their shared rules; the unit price rule brings its own
// bounds.
NumberRule DocumentItemListTableModel::numberRule(int column) const
{
    const QString caption = headerData(column, Qt::Horizontal).toString();
    const auto positive = [&caption](NumberRule rule) {
        rule.minimum = 0;
        return rule.named(caption);
    };
    switch (column) {
    case Amount:
        return positive(NumberRules::lineQuantity());
    case UnitPrice:
    case NetItemPrice:
        return DocumentEditing::unitPriceRule().named(caption);
    case Preference:
        return NumberRules::discount().named(caption);
    case ItemTotal:
        return positive(NumberRules::lineTotal());
    }
    // The empty field name of this rule is what tells setData that the column does not hold a
    // typed number.
    return NumberRule();
}

// Stores the refusal without telling the views; refuse() adds the signal. A second refusal in the
// same cell replaces the first.
void DocumentItemListTableModel::refuseCell(const QModelIndex& index, const QString& typed, const QString& sentence)
{
    refusals.insert({index.row(), index.column()}, {typed, sentence});
}

void DocumentItemListTableModel::forgetRefusal(const QModelIndex& index) { refusals.remove({index.row(), index.column()}); }

// One sentence per refused cell, in order of row and then column because the map is sorted by that
// pair. Rows count from 0 and are shown from 1. The text is empty when nothing is refused.
QString DocumentItemListTableModel::refusal() const
{
    QStringList lines;
    for (auto held = refusals.cbegin(); held != refusals.cend(); ++held)
        lines << trModel(QT_TRANSLATE_NOOP("TB::DocumentItemListTableModel", "Line %1: %2"))
                     .arg(held.key().first + 1)
                     .arg(held->sentence);
    return lines.join(QLatin1Char('\n'));
}

bool DocumentItemListTableModel::holdsRefusal(int row) const
{
    // Keys sort by row first, so the first key not below {row, 0} is either a refusal of this row
    // or one further down. With a single refusal at {2, 4}, asking for row 1 finds that key, and
    // the comparison of rows answers false.
    const auto next = refusals.lowerBound({row, 0});
    return next != refusals.cend() && next.key().first == row;
}

// Refused text counts as typing although it never reached the line; otherwise a line holding
// nothing else would look empty and be dropped along with it.
bool DocumentItemListTableModel::holdsTyping(int row) const { return typedRows.contains(row) || holdsRefusal(row); }

// A single line is kept even when empty. Returns whether any line went, so the caller knows if row
// numbers have changed.
bool DocumentItemListTableModel::removeEmptyLines()
{
    if (!items || items->size() < 2)
        return false;
    bool removed = false;
    // Runs from the last row up, because removeItem moves the rows below a removed one and a
    // forward loop would skip lines.
    for (int row = int(items->size()) - 1; row >= 0; --row) {
        if (DocumentEditing::isEmptyLine(items->at(row)) && !holdsTyping(row)) {
            removeItem(row);
            removed = true;
        }
    }
    // removeItem sends no signals of its own, so a single reset covers all the removed lines.
    if (removed)
        refresh();
    return removed;
}

void DocumentItemListTableModel::refresh()
{
    if (!items)
        return;
    beginResetModel();
    endResetModel();
}

// Whoever calls this has to call refresh() afterwards, as the views are not told that the row is
// gone. False means there is no such row.
bool DocumentItemListTableModel::removeItem(int row)
{
    if (!items || row < 0 || row >= items->size())
        return false;
    items->removeAt(row);
    // The refusals of the line go with it; those of the lines below move up.
    QMap<QPair<int, int>, Refused> kept;
    // Removing row 1 drops the refusals of row 1, turns {3, 4} into {2, 4} and leaves those of row
    // 0. Without the shift a refused text would appear in another line.
    for (auto it = refusals.cbegin(); it != refusals.cend(); ++it)
        if (it.key().first != row)
            kept.insert({it.key().first > row ? it.key().first - 1 : it.key().first, it.key().second}, it.value());
    refusals = kept;
    // The typed rows shift in the same way, or removeEmptyLines would protect the wrong line.
    QSet<int> typed;
    for (int typedRow : std::as_const(typedRows))
        if (typedRow != row)
            typed.insert(typedRow > row ? typedRow - 1 : typedRow);
    typedRows = typed;
    return true;
}

// Lines are added at the end, so the row numbers held in refusals and typedRows stay right. An
// insertion further up would have to shift them.
void DocumentItemListTableModel::addItem(const DocumentItem& item)
{
    if (!items)
        return;
    beginInsertRows(QModelIndex(), items->size(), items->size());
    items->append(item);
    endInsertRows();
}

// A line needs a name, a quantity and a price other than 0. Leaves behind the first row that fails
// and the failing columns of all rows, each column once. An empty or null list passes.
bool DocumentItemListTableModel::validateItems()
{
    firstInvalidRowIndex = -1;
    invalidColumnList.clear();
    const auto mark = [this](int column) {
        if (!invalidColumnList.contains(column))
            invalidColumnList.append(column);
    };
    const int count = items ? items->size() : 0;
    for (int row = 0; row < count; ++row) {
        const DocumentItem& item = items->at(row);
        bool invalid = false;
        if (item.getName().isEmpty()) {
            mark(Name);
            invalid = true;
        }
        if (item.quantity() == 0) {
            mark(Amount);
            // A missing price is reported beside a missing quantity, so the user learns of both at
            // once.
            if (item.price() == 0)
                mark(UnitPrice);
            invalid = true;
        } else if (item.price() == 0) {
            mark(UnitPrice);
            invalid = true;
        }
        if (invalid && firstInvalidRowIndex < 0)
            firstInvalidRowIndex = row;
    }
    if (firstInvalidRowIndex >= 0) {
        markInvalid = true;
        // Covers the whole table, because the marking just switched on can colour cells in any
        // row.
        emit dataChanged(index(0, 0), index(count - 1, ColumnCount - 1));
        return false;
    }
    markInvalid = false;
    return true;
}

// Passes the currency and rate divisor on while the document has just one line and no article has
// been loaded into it by typing its code. With more lines, or after such a load, nothing happens.
void DocumentItemListTableModel::setLineCurrency(const QString& currency, double exchangeRateDivisor)
{
    if (itemLoaded || !items || items->size() != 1)
        return;
    DocumentItem& first = (*items)[0];
    first.setCurrency(currency);
    first.setExchangeRateDivisor(exchangeRateDivisor);
}

// Returns true with the line filled, or false after a warning with the line untouched. The load
// can fail in two ways: an empty error means there is no such article, any other means it could
// not be read, and the user gets a different message for each.
bool DocumentItemListTableModel::loadItemDetails(const QString& storageCode, DocumentItem& item)
{
    Trunk article;
    QString error;
    if (!article.loadFromDB(storageCode, database(), error, false) && error.isEmpty()) {
        warning(trModel(QT_TRANSLATE_NOOP("TB::DocumentItemListTableModel", "Item not found!")),
                trModel(QT_TRANSLATE_NOOP("TB::DocumentItemListTableModel",
                                          "No item has the storage code %1. The line keeps what was typed into it: "
                                          "type the code of an item, or fill in the line's name, unit and price."))
                    .arg(storageCode));
        return false;
    }
    // Filled into a copy: an article whose VAT rate cannot be read leaves the line untouched.
    DocumentItem filled = item;
    // An error left by the load is checked first, so the line is not filled from an article that
    // was read incompletely.
    if (!error.isEmpty() || !filled.setFromTrunk(article, error)) {
        qWarning().noquote() << "DocumentItemListTableModel: the item" << storageCode << "could not be read:" << error;
        warning(trModel(QT_TRANSLATE_NOOP("TB::DocumentItemListTableModel", "Error during query!")),
                trModel(QT_TRANSLATE_NOOP("TB::DocumentItemListTableModel",
                                          "The item %1 could not be read from the database. The line keeps what was "
                                          "typed into it; try again."))
                    .arg(storageCode));
        return false;
    }
    item = filled;
    return true;
}

} // namespace TB
