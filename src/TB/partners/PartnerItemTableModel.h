#pragma once

#include "TB/foundation/Currency.h"
#include "TB/listframework/ListTableModelT.h"
#include "TB/partners/Partner.h"

namespace TB {

// The 25 fields of one partner (the copy being edited) as rows; the required ones have bold,
// underlined captions. The currency row is written by id and looked up in the currencies.
class PartnerItemTableModel : public ItemTableModelT<Partner>
{
    Q_OBJECT

public:
    enum Row {
        NameRow,
        TypeRow,
        CountryRow,
        AreaCodeRow,
        TownRow,
        DistrictRow,
        PublicPlaceNameRow,
        PublicPlaceTypeRow,
        StreetNumberRow,
        BuildingRow,
        StairwayRow,
        FloorRow,
        DoorRow,
        PhoneRow,
        FaxRow,
        EmailRow,
        BankAccountRow,
        TaxNumberRow,
        CardNumberRow,
        DiscountRow,
        CurrencyRow,
        DeadlineRow,
        CopiesRow,
        NotificationsRow,
        ElectronicDataRow,
        RowCount
    };

    PartnerItemTableModel(Partner* partner, CurrencyList* currencies);

    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    static bool isRequiredRow(int row);
    // The caption of a row, translated.
    QString caption(int row) const { return rows.caption(row); }
};

// The names of the notification kinds whose ids have all their bits in the mask.
QString notificationNames(int mask);

// What differs between two records of a partner, a sentence part per field as the partner's
// editor shows it: its caption, the value before and after.
QStringList partnerChanges(const Partner& before, const Partner& after);

} // namespace TB
