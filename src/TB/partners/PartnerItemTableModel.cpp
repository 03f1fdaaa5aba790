/*
 * Shows one partner as a vertical form, a row for each field, and writes the edits back into it.
 * partnerRows supplies the captions, getters and setters by role; the base model works through
 * that table, and the overrides add the alignment, the marking of required rows and the check box.
 * partnerChanges puts two partners through the same model to describe their differences in the
 * editor's own words. The row constants address fields by position, so the table has to keep their
 * order.
 */
#include "TB/partners/PartnerItemTableModel.h"

#include "TB/foundation/ChoiceLists.h"
#include "TB/masterdata/Boolean.h"

#include <QCoreApplication>
#include <QFont>
#include <QStringList>

namespace TB {

namespace {
using P = Partner;

// The same value for every role the model answers.
template <typename Base>
Field<P> plain(const char* caption, int (Base::*get)() const, void (Base::*set)(int))
{
    // The getter and setter are captured as member pointers, so the returned field depends on no
    // partner; the model passes one in at each call.
    return {caption, [get](const P& p, int) { return QVariant((p.*get)()); },
            [set](P& p, const QVariant& v, int) {
                (p.*set)(v.toInt());
                // Always accepted: toInt turns text that is no number into 0, and that 0 is
                // stored.
                return true;
            }};
}

// The currency row's setter captures the bare pointer, so the list has to live as long as the
// table. With a null list that row can still be read but refuses every edit.
FieldTable<P> partnerRows(CurrencyList* currencies)
{
    return {"Basic",
            {Qt::DisplayRole, Qt::EditRole, Qt::UserRole},
            {columnTextField<P>(QT_TRANSLATE_NOOP("Basic", "Name"), &P::getName, &P::setName, "FNEV"),
             codeField<P>(QT_TRANSLATE_NOOP("Basic", "Partner Type"), &P::getType, &P::setType, &partnerTypeNames),
             {QT_TRANSLATE_NOOP("Basic", "Country"),
              [](const P& p, int role) { return QVariant(role == Qt::UserRole ? p.getCountryCode() : p.getCountry()); },
              [](P& p, const QVariant& v, int role) {
                  // The display role writes the country's name, the user role its code. A code
                  // equal to the stored one is accepted but not chosen again, so the partner is
                  // left as it was; the edit role is refused.
                  if (role == Qt::DisplayRole)
                      p.setCountry(v.toString());
                  else if (role == Qt::UserRole && v.toString() != p.getCountryCode())
                      p.chooseCountryCode(v.toString());
                  else if (role != Qt::UserRole)
                      return false;
                  return true;
              },
              P::table().width(QStringLiteral("FORSZAG"))},
             columnTextField<P>(QT_TRANSLATE_NOOP("Basic", "Area code"), &P::getPostalCode, &P::setPostalCode, "FIRSZ"),
             columnTextField<P>(QT_TRANSLATE_NOOP("Basic", "Town"), &P::getCity, &P::setCity, "FTELEPULES"),
             columnTextField<P>(QT_TRANSLATE_NOOP("Basic", "District"), &P::getDistrict, &P::setDistrict, "FKERULET"),
             columnTextField<P>(QT_TRANSLATE_NOOP("Basic", "Public place name"), &P::getPublicPlaceName, &P::setPublicPlaceName,
                                "FKOZTER_NEV"),
             columnTextField<P>(QT_TRANSLATE_NOOP("Basic", "Public place type"), &P::getPublicPlaceType, &P::setPublicPlaceType,
                                "FKOZTER_JELLEG"),
             columnTextField<P>(QT_TRANSLATE_NOOP("Basic", "Street number"), &P::getHouseNumber, &P::setHouseNumber, "FHAZSZAM"),
             columnTextField<P>(QT_TRANSLATE_NOOP("Basic", "Building"), &P::getBuilding, &P::setBuilding, "FEPULET"),
             columnTextField<P>(QT_TRANSLATE_NOOP("Basic", "Stairway"), &P::getStaircase, &P::setStaircase, "FLEPCSOHAZ"),
             columnTextField<P>(QT_TRANSLATE_NOOP("Basic", "Floor"), &P::getFloor, &P::setFloor, "FSZINT"),
             columnTextField<P>(QT_TRANSLATE_NOOP("Basic", "Door"), &P::getDoor, &P::setDoor, "FAJTO"),
             columnTextField<P>(QT_TRANSLATE_NOOP("Basic", "Telephon"), &P::getPhone, &P::setPhone, "FTELEFON"),
             columnTextField<P>(QT_TRANSLATE_NOOP("Basic", "Fax"), &P::getFax, &P::setFax, "FFAX"),
             columnTextField<P>(QT_TRANSLATE_NOOP("Basic", "E-mail"), &P::getEmail, &P::setEmail, "FEMAIL"),
             columnTextField<P>(QT_TRANSLATE_NOOP("Basic", "Bank account"), &P::getBankAccount, &P::setBankAccount, "FBANKSZLA"),
             columnTextField<P>(QT_TRANSLATE_NOOP("Basic", "Tax invoice"), &P::getTaxNumber, &P::setTaxNumber, "FADOSZAM"),
             columnTextField<P>(QT_TRANSLATE_NOOP("Basic", "Card number"), &P::getCardNumber, &P::setCardNumber, "FKARTYASZAM"),
             decimalField<P>(QT_TRANSLATE_NOOP("Basic", "Preference"), &P::getDiscount, 2, &P::setDiscount),
             {QT_TRANSLATE_NOOP("Basic", "Def. valuta"),
              [](const P& p, int role) {
                  const Currency& c = p.getDefaultCurrency();
                  // A currency named Euro with the code EUR reads "Euro (EUR)"; the edit and user
                  // roles give its id instead.
                  if (role == Qt::DisplayRole)
                      return QVariant(c.getName() + QStringLiteral(" (") + c.getCode() + QLatin1Char(')'));
                  return QVariant(c.getId());
              },
              [currencies](P& p, const QVariant& v, int role) {
                  if (role == Qt::DisplayRole || !currencies)
                      return false;
                  // Only the id is filled in, as the key of the search. An id the list does not
                  // hold, including the 0 that toInt makes of unusable input, leaves the partner's
                  // currency unchanged and reports failure.
                  Currency chosen(v.toInt(), QString(), QString());
                  if (!currencies->findById(chosen))
                      return false;
                  p.setDefaultCurrency(chosen);
                  return true;
              }},
             plain(QT_TRANSLATE_NOOP("Basic", "Def. prompt"), &P::getPaymentDeadline, &P::setPaymentDeadline),
             plain(QT_TRANSLATE_NOOP("Basic", "Def. copy"), &P::getCopies, &P::setCopies),
             {QT_TRANSLATE_NOOP("Basic", "Notifications"),
              [](const P& p, int role) {
                  // The user role carries the raw bit mask, the display role the names; the edit
                  // role gets an empty text.
                  if (role == Qt::UserRole)
                      return QVariant(p.getNotifications());
                  return QVariant(role == Qt::DisplayRole ? notificationNames(p.getNotifications()) : QString());
              },
              [](P& p, const QVariant& v, int role) {
                  if (role != Qt::UserRole)
                      return false;
                  // Replaces the whole mask, so the caller has to pass the kinds that stay set
                  // along with the new ones.
                  p.setNotifications(v.toInt());
                  return true;
              }},
             {QT_TRANSLATE_NOOP("Basic", "Electronic data transmission"),
              [](const P& p, int role) {
                  // The edit role carries the value as a bool; the display role shows a tick or
                  // nothing, so partnerChanges reports a switch as a tick against an empty text.
                  if (role == Qt::EditRole)
                      return QVariant(p.isElectronicDataService());
                  return QVariant(role == Qt::DisplayRole && p.isElectronicDataService() ? QStringLiteral("✓") : QString());
              },
              [](P& p, const QVariant& v, int role) {
                  if (role != Qt::EditRole)
                      return false;
                  p.setElectronicDataService(v.toBool());
                  return true;
              }}}};
}
}

QString notificationNames(int mask)
{
    QStringList names;
    // A kind is named when all of its bits are in the mask: with mask 5 the ids 1, 4 and 5 pass,
    // while 6 fails since 5 & 6 is 4. An id of 0 would pass under any mask, hence its exclusion.
    for (const Notification& kind : std::as_const(notificationList))
        if (kind.getId() != 0 && (mask & kind.getId()) == kind.getId())
            names << kind.getName();
    return names.join(QStringLiteral(", \n"));
}

QStringList partnerChanges(const Partner& before, const Partner& after)
{
    // The model takes a pointer to a changeable partner, so copies stand in for the const
    // arguments. They are declared before the models and therefore outlive them. No currency list
    // is needed, as the models are only read.
    Partner was(before);
    Partner is(after);
    const PartnerItemTableModel old(&was, nullptr);
    const PartnerItemTableModel now(&is, nullptr);
    QStringList changes;
    for (int row = 0; row < PartnerItemTableModel::RowCount; ++row) {
        // As the partner's editor shows them, on one line.
        const QString from = old.index(row, 0).data().toString().simplified();
        const QString to = now.index(row, 0).data().toString().simplified();
        // Compares the shown texts after simplified(), so a difference in spacing alone is not
        // reported. One arg call fills all three places, which keeps a "%2" inside a partner's own
        // text from being taken for a placeholder.
        if (from != to)
            changes << QCoreApplication::translate("Basic", "%1: \"%2\" → \"%3\"").arg(old.caption(row), from, to);
    }
    return changes;
}

PartnerItemTableModel::PartnerItemTableModel(Partner* partner, CurrencyList* currencies)
    : ItemTableModelT(partner, partnerRows(currencies))
{
}

// Tells headerData which captions to emphasise; the setters in the field table do not consult it.
bool PartnerItemTableModel::isRequiredRow(int row)
{
    switch (row) {
    case NameRow:
    case CountryRow:
    case AreaCodeRow:
    case TownRow:
    case PublicPlaceNameRow:
    case PublicPlaceTypeRow:
    case CurrencyRow:
        return true;
    default:
        return false;
    }
}

QVariant PartnerItemTableModel::data(const QModelIndex& index, int role) const
{
    // Answered ahead of the base, since the field table lists only the display, edit and user
    // roles. Top alignment keeps a value level with its caption in a tall row such as the
    // notifications.
    if (role == Qt::TextAlignmentRole)
        return int(Qt::AlignTop);
    return ItemTableModelT::data(index, role);
}

QVariant PartnerItemTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role == Qt::TextAlignmentRole)
        return int(Qt::AlignTop);
    // The orientation is tested because a section is a row number only in the vertical header; a
    // column number would otherwise be taken for a field.
    if (role == Qt::FontRole && orientation == Qt::Vertical && isRequiredRow(section)) {
        QFont font;
        font.setWeight(QFont::Bold);
        font.setUnderline(true);
        return font;
    }
    return ItemTableModelT::headerData(section, orientation, role);
}

Qt::ItemFlags PartnerItemTableModel::flags(const QModelIndex& index) const
{
    Qt::ItemFlags result = ItemTableModelT::flags(index);
    // Added to the flags of the base, so whatever it allows for the row stays in force.
    if (index.isValid() && index.row() == ElectronicDataRow)
        result |= Qt::ItemIsUserCheckable;
    return result;
}

} // namespace TB
