/*
 * Shows partners through a static table of columns and sorts the underlying list itself, not a
 * proxy. A column number leads to a key in columnKeys, the key to a PartnerFieldSorter, and the
 * resulting order is applied to the list and to the persistent indexes of the views. The key array
 * and the column table are matched by position alone, so a column added, removed or moved in one
 * needs the same change in the other.
 */
#include "TB/partners/PartnerListTableModel.h"

#include "TB/foundation/ChoiceLists.h"
#include "TB/partners/PartnerFieldSorter.h"

#include <algorithm>
#include <numeric>

namespace TB {

namespace {
using S = PartnerFieldSorter;

// The columns in shown order, with the key each sorts by.
const char* const columnKeys[] = {S::Name,       S::PartnerType, S::Country,   S::AreaCode,    S::Town,       S::Address,
                                  S::Phone,      S::Fax,         S::Email,     S::BankAccount, S::TaxInvoice, S::CardNumber,
                                  S::Preference, S::DefValuta,   S::DefPrompt, S::DefCopy};

// Base is deduced separately from Partner because a pointer to an inherited getter has the type of
// the class that declares it.
template <typename Value, typename Base>
Field<Partner> shown(const char* caption, Value (Base::*get)() const)
{
    return {caption, [get](const Partner& p, int) { return QVariant::fromValue((p.*get)()); }};
}

const FieldTable<Partner>& partnerColumns()
{
    using P = Partner;
    // Static, so the one table is built on first use and outlives the models that hold it.
    static const FieldTable<Partner> columns{
        "Basic",
        {Qt::DisplayRole},
        {shown(QT_TRANSLATE_NOOP("Basic", "Name"), &P::getName),
         codeField<Partner>(QT_TRANSLATE_NOOP("Basic", "Partner Type"), &P::getType, &P::setType, &partnerTypeNames),
         shown(QT_TRANSLATE_NOOP("Basic", "Country"), &P::getCountry),
         shown(QT_TRANSLATE_NOOP("Basic", "Area code"), &P::getPostalCode),
         shown(QT_TRANSLATE_NOOP("Basic", "Town"), &P::getCity),
         shown(QT_TRANSLATE_NOOP("Basic", "Address"), &P::addressText),
         shown(QT_TRANSLATE_NOOP("Basic", "Telephon"), &P::getPhone),
         shown(QT_TRANSLATE_NOOP("Basic", "Fax"), &P::getFax),
         shown(QT_TRANSLATE_NOOP("Basic", "E-mail"), &P::getEmail),
         shown(QT_TRANSLATE_NOOP("Basic", "Bank account"), &P::getBankAccount),
         shown(QT_TRANSLATE_NOOP("Basic", "Tax invoice"), &P::getTaxNumber),
         shown(QT_TRANSLATE_NOOP("Basic", "Card number"), &P::getCardNumber),
         decimalField<Partner>(QT_TRANSLATE_NOOP("Basic", "Preference"), &P::getDiscount, 2),
         {QT_TRANSLATE_NOOP("Basic", "Def. valuta"),
          [](const P& p, int) {
              const Currency& c = p.getDefaultCurrency();
              return QVariant(c.getName() + QStringLiteral(" (") + c.getCode() + QLatin1Char(')'));
          }},
         shown(QT_TRANSLATE_NOOP("Basic", "Def. prompt"), &P::getPaymentDeadline),
         shown(QT_TRANSLATE_NOOP("Basic", "Def. copy"), &P::getCopies)}};
    return columns;
}
}

PartnerListTableModel::PartnerListTableModel(PartnerList* list, DBConnection* connection)
    : ListTableModelT(list, connection, partnerColumns())
{
}

QString PartnerListTableModel::sortKey(int column)
{
    // The length comes from the key array, so a negative column or one past the last key gives an
    // empty key, which sort() takes as nothing to do.
    if (column < 0 || column >= int(std::size(columnKeys)))
        return QString();
    return QString::fromLatin1(columnKeys[column]);
}

void PartnerListTableModel::sort(int column, Qt::SortOrder order)
{
    const QString key = sortKey(column);
    if (key.isEmpty() || !list)
        return;
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    const PartnerFieldSorter sorter(key, order == Qt::DescendingOrder);
    // Row numbers are sorted instead of partners, because the old position of each row is needed
    // afterwards to move the indexes.
    QList<int> rows(list->size());
    std::iota(rows.begin(), rows.end(), 0);
    // Stable, so partners the sorter ranks equal keep their present order.
    std::stable_sort(rows.begin(), rows.end(), [&](int a, int b) { return sorter(list->at(a), list->at(b)); });

    // The inverse of rows: with rows {2, 0, 1} old row 2 comes first, and newRowOf becomes {1, 2,
    // 0}.
    QList<int> newRowOf(rows.size());
    QList<Partner> sorted;
    sorted.reserve(rows.size());
    for (int i = 0; i < rows.size(); ++i) {
        newRowOf[rows.at(i)] = i;
        sorted.append(list->at(rows.at(i)));
    }
    // Swapping through the base exchanges just the elements; the list object, its filter and the
    // pointers to it stay.
    static_cast<QList<Partner>&>(*list).swap(sorted);

    // Read after layoutAboutToBeChanged, since selection models create their persistent indexes in
    // answer to that signal.
    const QModelIndexList before = persistentIndexList();
    QModelIndexList after;
    after.reserve(before.size());
    // Both lists must match position by position, so an index without a new place gets an invalid
    // entry instead of being left out.
    for (const QModelIndex& index : before)
        after.append(index.isValid() && index.row() < newRowOf.size() ? this->index(newRowOf.at(index.row()), index.column())
                                                                      : QModelIndex());
    changePersistentIndexList(before, after);
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

} // namespace TB
