/*
 * Lets a view show and edit the properties of a single document line, writing an edit into the
 * line as soon as setData() takes it. The three number rows go through numberRule() first: a
 * number taken reaches the line's setter, a text refused goes into the refusals map instead, from
 * which data() shows it and refusal() reports it. validate() sees just the line, which still holds
 * the older number while a text stands refused. A caller about to accept the line therefore has to
 * ask refusal() as well as validate().
 */
#include "TB/editor/DocumentItemTableModel.h"

#include "TB/document/DocumentItem.h"
#include "TB/editor/DocumentEditing.h"
#include "TB/editor/DocumentItemListTableModel.h"
#include "TB/masterdata/Vat.h"
#include "TB/numbers/DecimalText.h"
#include "TB/numbers/Money.h"

#include <QCoreApplication>
#include <cmath>

namespace TB {

namespace {
// The context has to match the one named in the QT_TRANSLATE_NOOP marks; under another the lookup
// finds nothing and the source text comes back.
QString trItem(const char* text) { return QCoreApplication::translate("DocumentItem", text); }

// In characters of one remark line after trimming; validate() lets exactly 110 through.
constexpr int maxRemarkLength = 110;
}

QString DocumentItemTableModel::shown(double value, int most) const { return decimalText(value, 2, most, NumberStyle::Shown); }

// The line is pointed at, not owned, and has to outlive the model; the shared pointer keeps the
// rates alive on its own.
DocumentItemTableModel::DocumentItemTableModel(DocumentItem* item, std::shared_ptr<const VatList> vatList)
    : AbstractListTableModel(nullptr), item(item), vatList(std::move(vatList))
{
}

int DocumentItemTableModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : RowCount; }

int DocumentItemTableModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : 2; }

QVariant DocumentItemTableModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid())
        return QVariant();
    // Refusals are kept by row alone, so column 1 is sent to the end iterator; otherwise the cell
    // beside a refused value would show the same text and mark.
    const auto refused = index.column() == 0 ? refusals.constFind(index.row()) : refusals.cend();
    if (refused != refusals.cend()) {
        // What was typed and not taken stays in sight, as it was typed.
        if (role == Qt::DisplayRole)
            return refused->typed;
        if (role == Qt::BackgroundRole)
            return DocumentItemListTableModel::markColor();
        if (role == Qt::ToolTipRole)
            return refused->sentence;
    }
    // A refused row asked for UserRole also comes through here and yields the number the line
    // still holds, not the text typed.
    if (role != Qt::DisplayRole && role != Qt::UserRole)
        return QVariant();
    if (index.column() != 0 || index.row() >= RowCount || !item)
        return QString();
    // UserRole carries the values behind the text, the rate's id and the bool; DisplayRole gives
    // their name or tick.
    const bool user = role == Qt::UserRole;
    switch (index.row()) {
    case ItemCode:
        return item->itemCode();
    case CustomsCode:
        return item->statisticalCode();
    case Name:
        return item->getName();
    case Unit:
        return item->unit();
    // As the line is printed and listed: a number of more decimals than the invoice data
    // carries is left as stored while untouched (see the delegate).
    case Amount:
        return shown(item->quantity(), maxQuantityDecimals);
    case NetPrice:
        return shown(item->price(), maxQuantityDecimals);
    case Vat:
        return user ? QVariant(item->vat().getId()) : QVariant(item->vat().getName());
    case Preference:
        // Unlike quantity and price, the discount is shown with the default limit of 17 decimals.
        return shown(item->discountPercent());
    case Description:
        return item->remarkLines().join(QLatin1Char('\n'));
    case Intermediated:
        return user ? QVariant(item->intermediatedService())
                    : QVariant(item->intermediatedService() ? QStringLiteral("\u2713") : QString());
    }
    return QVariant();
}

bool DocumentItemTableModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (!index.isValid() || index.row() >= RowCount || !item ||
        (role != Qt::DisplayRole && role != Qt::EditRole && role != Qt::UserRole))
        return false;
    // A number that cannot be read or kept leaves the line as it was and says why; the row
    // shows either at once.
    const auto number = [&](void (DocumentItem::*store)(double)) {
        const TypedNumber typed = readTypedNumber(value.toString(), numberRule(index.row()), true);
        const bool taken = typed.isNumber();
        if (taken) {
            // A number taken ends the row's earlier refusal, so data() goes back to showing the
            // line.
            refusals.remove(index.row());
            (item->*store)(typed.value);
        } else {
            // With a quantity of 3, typing "abc" puts the text under key 4 (Amount) and the line
            // keeps 3. A second refusal in the row replaces the first, so a row holds one text at
            // most.
            refusals.insert(index.row(), {value.toString(), typed.refusal});
        }
        emit dataChanged(index, index);
        return taken;
    };
    bool ok = true;
    switch (index.row()) {
    case ItemCode:
        // A code typed over the article's is the line's own.
        if (value.toString() != item->itemCode()) {
            // Reached for a differing code alone: an editor closed without a change leaves the
            // item master mark standing.
            item->setItemCode(value.toString());
            item->setFromItemMaster(false);
        }
        break;
    case CustomsCode:
        item->setStatisticalCode(value.toString());
        break;
    case Name:
        item->setName(value.toString());
        break;
    case Unit:
        item->setUnit(value.toString());
        break;
    case Amount:
        ok = number(&DocumentItem::setQuantity);
        break;
    case NetPrice:
        ok = number(&DocumentItem::setPrice);
        break;
    case Preference:
        ok = number(&DocumentItem::setDiscountPercent);
        break;
    case Vat:
        // The rate arrives as its id under UserRole; an id the list does not hold leaves the
        // line's rate as it was.
        if (role == Qt::UserRole && vatList) {
            // Unqualified, Vat would name the row enumerator of this class, not the type.
            for (const TB::Vat& rate : std::as_const(*vatList))
                if (rate.getId() == value.toInt())
                    item->setVat(rate);
        }
        break;
    case Description: {
        QStringList lines = value.toString().split(QLatin1Char('\n'));
        // Blank lines go from the end only: "a", "", "b", " " is stored as "a", "", "b". An
        // emptied text splits into one empty string, which goes too, so the line gets an empty
        // list. validate() refuses a remark ending in a blank line, and this keeps an edited one
        // clear of that.
        while (!lines.isEmpty() && lines.last().trimmed().isEmpty())
            lines.removeLast();
        item->setRemarkLines(lines);
        break;
    }
    case Intermediated:
        if (role == Qt::UserRole)
            item->setIntermediatedService(value.toBool());
        break;
    }
    return ok;
}

QVariant DocumentItemTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole)
        return AbstractListTableModel::headerData(section, orientation, role);
    if (orientation == Qt::Horizontal)
        return section == 0 ? trItem(QT_TRANSLATE_NOOP("DocumentItem", "Value")) : QString();
    // Indexed by row, so the order has to follow enum Row; a row added there needs its caption at
    // the same place here.
    static const char* const captions[RowCount] = {
        QT_TRANSLATE_NOOP("DocumentItem", "Item code"),   QT_TRANSLATE_NOOP("DocumentItem", "Customs code"),
        QT_TRANSLATE_NOOP("DocumentItem", "Name"),        QT_TRANSLATE_NOOP("DocumentItem", "Unit"),
        QT_TRANSLATE_NOOP("DocumentItem", "Amount"),      QT_TRANSLATE_NOOP("DocumentItem", "Net prise"),
        QT_TRANSLATE_NOOP("DocumentItem", "VAT (%)"),     QT_TRANSLATE_NOOP("DocumentItem", "Preference (%)"),
        QT_TRANSLATE_NOOP("DocumentItem", "Description"), QT_TRANSLATE_NOOP("DocumentItem", "Intermediated service?")};
    if (section < 0 || section >= RowCount)
        return QVariant();
    QString caption = trItem(captions[section]);
    // numberRule() takes its name from here, so the sentence refusing a price can carry the
    // currency as well.
    if (section == NetPrice && item)
        caption += QStringLiteral(" (") + item->currency() + QLatin1Char(')');
    return caption;
}

QString DocumentItemTableModel::refusal() const
{
    QStringList lines;
    // QMap iterates by ascending key, which puts the sentences in row order: amount, price,
    // discount.
    for (const Refused& held : refusals)
        lines << held.sentence;
    return lines.join(QLatin1Char('\n'));
}

NumberRule DocumentItemTableModel::numberRule(int row) const
{
    const QString caption = headerData(row, Qt::Vertical).toString();
    switch (row) {
    case Amount:
        return NumberRules::lineQuantity().named(caption);
    case NetPrice:
        return DocumentEditing::unitPriceRule().named(caption);
    case Preference:
        return NumberRules::discount().named(caption);
    }
    return NumberRule();
}

Qt::ItemFlags DocumentItemTableModel::flags(const QModelIndex& index) const
{
    Qt::ItemFlags result = AbstractListTableModel::flags(index);
    if (index.column() == 0)
        result |= Qt::ItemIsEditable;
    // The cells beside the values hold nothing but the item code's "...": Tab passes them by, so
    // that what is typed next goes into the next field instead of a cell that takes no key.
    else if (index.row() != ItemCode)
        result &= ~(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    return result;
}

// Checks run in sequence and stop at the first that fails; message is written only when false is
// returned. Quantity and price are refused at exactly 0, so a negative one passes. A discount of
// 99.99 passes, 100 does not.
bool DocumentItemTableModel::validate(const DocumentItem& line, QString& message)
{
    const QStringList& remarks = line.remarkLines();
    if (line.itemCode().isEmpty())
        message = trItem(QT_TRANSLATE_NOOP("DocumentItem", "Item code can not be empty!"));
    else if (line.getName().isEmpty())
        message = trItem(QT_TRANSLATE_NOOP("DocumentItem", "Name can not be empty!"));
    else if (line.unit().isEmpty())
        message = trItem(QT_TRANSLATE_NOOP("DocumentItem", "Unit can not be empty!"));
    else if (line.quantity() == 0)
        message = trItem(QT_TRANSLATE_NOOP("DocumentItem", "Amount can not be zero!"));
    else if (line.price() == 0)
        message = trItem(QT_TRANSLATE_NOOP("DocumentItem", "Price can not be zero!"));
    else if (line.discountPercent() < 0 || line.discountPercent() >= 100)
        message = trItem(QT_TRANSLATE_NOOP("DocumentItem", "The discount is invalid (>=0, <100)!"));
    else if (line.vat().getId() < 1)
        message = trItem(QT_TRANSLATE_NOOP("DocumentItem", "You should select a VAT key!"));
    else if (!remarks.isEmpty() && remarks.last().trimmed().isEmpty())
        message = trItem(QT_TRANSLATE_NOOP("DocumentItem", "Empty line(s) at the end of comment! Please remove it!"));
    else {
        for (int i = 0; i < remarks.size(); ++i) {
            // Spaces around the text do not count: 112 characters with one space at either end
            // measure 110 and pass.
            if (remarks.at(i).trimmed().size() > maxRemarkLength) {
                message = trItem(QT_TRANSLATE_NOOP("DocumentItem", "Comment (line=%1) is too long!")).arg(i + 1);
                return false;
            }
        }
        return true;
    }
    return false;
}

} // namespace TB
